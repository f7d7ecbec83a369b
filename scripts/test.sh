#!/usr/bin/env bash
# Installs what is missing, checks that the sources are formatted, builds
# everything and runs every test: the whole suite, then the whole suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the engine's tests
# once more under ThreadSanitizer (loads run on worker threads, several at
# once).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

echo "== formatting (clang-format, .clang-format)"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

bash scripts/build.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== everything under AddressSanitizer and UndefinedBehaviorSanitizer"
# intercept_tls_get_addr=0: the leak check at exit no longer walks its own
# record of the thread-local blocks of libraries loaded at run time (Qt's
# plugins and what they load). That record can hold a stale range, and the
# check then dies reading it ("Tracer caught signal 11", "DTLS ... at
# 0x00000000ca25") after every test of the program has passed. The blocks
# themselves are heap blocks and are still scanned as such.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVENDRAK_SANITIZE=ON \
  -DVENDRAK_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== engine under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENDRAK_ENGINE_ONLY=ON \
  -DVENDRAK_SANITIZE_THREAD=ON -DVENDRAK_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs"
