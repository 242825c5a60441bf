# Sourced by the idle benchmarks. cpu_share PID SECONDS LABEL: prints how much
# of one core the process used over SECONDS seconds, every thread counted (the
# GL driver's rasteriser threads included), from its user and system time in
# /proc.
cpu_share() {
  local pid=$1 seconds=$2 label=$3 before after
  ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v label="$label" \
    'BEGIN { printf "%s: %.2f s cpu in %d s, %.1f%% of one core\n", label, t / hz, s, 100 * t / hz / s }'
}
