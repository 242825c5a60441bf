#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, and nothing that is already there.
# Usage: scripts/install-deps.sh [build|test]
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
echo "installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
