#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, and nothing that is already there.
# Usage: scripts/install-deps.sh [build|test]
# When another apt-get or dpkg is running, waits up to five minutes for its
# locks (saying so on standard error) instead of failing at once.
set -euo pipefail
mode=${1:-build}
pkgs=(g++ cmake make libsfml-dev)
if [ "$mode" = test ]; then
  pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool libgl1-mesa-dri clang libclang-rt-dev python3 imagemagick rapidjson-dev)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

lock_wait=300  # seconds

# apt-get reports each second it waits for dpkg's lock on standard output
# (and says nothing when quiet): pass the rest of its output through, and say
# on standard error that we wait, once and then every half minute.
report_lock_waits() {
  local line last=-30
  while IFS= read -r line; do
    case "$line" in
      "Waiting for cache lock"*)
        if [ $((SECONDS - last)) -ge 30 ]; then
          echo "install-deps: waiting (up to ${lock_wait} s) for another package manager: ${line#Waiting for cache lock: }" >&2
          last=$SECONDS
        fi
        ;;
      *) printf '%s\n' "$line" ;;
    esac
  done
}

# The package lists' lock has no timeout option: retry the update while
# another one holds it, until the same deadline.
update_lists() {
  local deadline=$((SECONDS + lock_wait)) last=-30 err
  err=$(mktemp)
  until $sudo apt-get update -qq 2>"$err"; do
    if ! grep -q 'Could not get lock' "$err" || [ "$SECONDS" -ge "$deadline" ]; then
      cat "$err" >&2
      rm -f "$err"
      return 1
    fi
    if [ $((SECONDS - last)) -ge 30 ]; then
      echo "install-deps: waiting (up to ${lock_wait} s) for another package manager: $(grep -m1 'Could not get lock' "$err" | sed 's/^E: //')" >&2
      last=$SECONDS
    fi
    sleep 2
  done
  rm -f "$err"
}

echo "installing: ${missing[*]}" >&2
update_lists
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout="$lock_wait" "${missing[@]}" | report_lock_waits
