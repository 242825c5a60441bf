#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (default 45
# seconds each, or the first argument): the level reader over fuzzed texts,
# and the World stepped over fuzzed levels; then, briefly (15 seconds, or the
# second argument), the level reader's direct pass against its full reader.
# Each run starts from the target's seeds, among them inputs that once found
# a fault, so every run tries them again. Long fuzzing runs are made by hand
# with larger figures.
# Fails on any crash, hang, sanitizer report or difference. Skipped, with a
# message, when clang is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-45}
direct_seconds=${2:-15}
cxx=$(command -v clang++-14 || command -v clang++ || true)
cc=$(command -v clang-14 || command -v clang || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "fuzz-smoke: clang not found, skipping the fuzz run"
  exit 0
fi
build=build/fuzz
cmake -S . -B "$build" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=Debug -DTETHRANE_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_level_reader fuzz_world fuzz_level_reader_direct -j"$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fuzz TARGET SEEDS MAX_LEN [SECONDS]: runs one target on a copy of its seeds;
# its output goes to a log that is shown only when it fails.
fuzz() {
  local target=$1 seeds=$2 max_len=$3 run_seconds=${4:-$seconds}
  mkdir -p "$work/$target"
  cp "$seeds"/* "$work/$target"/
  if ! (cd "$work" &&
        ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
        UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
        "$OLDPWD/$build/fuzz/$target" -max_total_time="$run_seconds" -max_len="$max_len" -timeout=10 \
          -rss_limit_mb=2048 -dict="$OLDPWD/fuzz/ton.dict" -print_final_stats=1 "$target" \
          >"$target.log" 2>&1); then
    tail -n 60 "$work/$target.log"
    echo "fuzz-smoke: $target failed"
    return 1
  fi
  echo "fuzz-smoke: $target: $(grep -m1 '^Done' "$work/$target.log"), no crash"
}
fuzz fuzz_level_reader fuzz/seeds 8192
fuzz fuzz_world fuzz/world_seeds 4096
fuzz fuzz_level_reader_direct fuzz/seeds 8192 "$direct_seconds"
