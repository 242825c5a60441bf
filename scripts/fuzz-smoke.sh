#!/usr/bin/env bash
# Builds the level-reader fuzzer with clang and runs it for a while (default
# 60 seconds, or the first argument), failing on any crash. Skipped, with a
# message, when clang is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cxx=$(command -v clang++-14 || command -v clang++ || true)
cc=$(command -v clang-14 || command -v clang || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "fuzz-smoke: clang not found, skipping the fuzz run"
  exit 0
fi
build=build/fuzz
cmake -S . -B "$build" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=Debug -DTETHRANE_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_level_reader -j"$(nproc)"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/seeds/* "$corpus"/
cd "$build"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ./fuzz/fuzz_level_reader -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -dict=../../fuzz/ton.dict -print_final_stats=1 "$corpus"
echo "fuzz-smoke: no crash in ${seconds} seconds"
