# find_window NAME: prints the id of the first window titled NAME, waiting up
# to 30 seconds for it. Sourced by the window tests' common helpers.
#
# `xdotool search --sync` walks the whole window tree and dies on an X error
# when any window vanishes mid-walk, and the game's graphics library makes
# and drops short-lived hidden windows while it starts. So search in a loop
# and treat a failed walk like "not there yet".
find_window() {
  local i id
  for i in $(seq 300); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
