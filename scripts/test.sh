#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole
# suite, then the engine and its damaged-file tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and once more under
# ThreadSanitizer (loads run on worker threads, several at once).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== engine under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVENDRAK_ENGINE_ONLY=ON \
  -DVENDRAK_SANITIZE=ON -DVENDRAK_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== engine under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENDRAK_ENGINE_ONLY=ON \
  -DVENDRAK_SANITIZE_THREAD=ON -DVENDRAK_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs"
