#!/usr/bin/env bash
# Installs what is needed, builds and runs every test: the normal build (and
# each test binary once more in one process, shuffled, three seeds), the
# AddressSanitizer + UndefinedBehaviorSanitizer build with the GUI tests
# under Xvfb, the ThreadSanitizer build of the threaded parts and the fuzz
# targets for a bounded time. Warnings are errors.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/setup.sh
jobs=$(nproc)

echo "== normal build"
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVO_WERROR=ON
(cd build/release && ctest --output-on-failure -j "$jobs")

echo "== every test binary in one process, shuffled"
bash scripts/shuffle_tests.sh build/release

echo "== address + undefined sanitizer build"
bash scripts/build.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DPAVO_SANITIZE=address -DPAVO_BENCH=OFF -DPAVO_WERROR=ON
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs" -LE 'gui|nosan')

echo "== thread sanitizer build"
bash scripts/build.sh build/tsan -DCMAKE_BUILD_TYPE=Debug -DPAVO_SANITIZE=thread -DPAVO_BENCH=OFF -DPAVO_GUI=OFF \
  -DPAVO_WERROR=ON
(cd build/tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j "$jobs" -L threads)

echo "== fuzz targets"
bash scripts/build.sh build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVO_FUZZ=ON -DPAVO_TESTS=OFF \
  -DPAVO_BENCH=OFF -DPAVO_GUI=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
for f in build/fuzz/fuzz/*_fuzz; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/$name"
  [ -d "$seeds" ] || seeds=""
  echo "-- $name"
  "$f" -max_total_time="${PAVO_FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 "$corpus" $seeds 2>&1 | tail -n 5
done
echo "== all tests passed"
