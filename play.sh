#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and starts it.
# Usage: ./play.sh [LEVEL]   (LEVEL: a level file inside levels/, opened on the preview screen)
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/tethrane "$@"
