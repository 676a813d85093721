#!/usr/bin/env bash
# Installs what is needed, builds and runs every test: the normal build (and
# each test binary once more in one process, shuffled, three seeds), the
# AddressSanitizer + UndefinedBehaviorSanitizer build with the GUI tests
# under Xvfb, the ThreadSanitizer build of the threaded parts and the fuzz
# targets for a bounded time. Warnings are errors.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/setup.sh --tests
jobs=$(nproc)

echo "== normal build"
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVO_WERROR=ON
(cd build/release && ctest --output-on-failure --no-tests=error -j "$jobs")

echo "== every test binary in one process, shuffled"
bash scripts/shuffle_tests.sh build/release

echo "== address + undefined sanitizer build"
bash scripts/build.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DPAVO_SANITIZE=address -DPAVO_BENCH=OFF -DPAVO_WERROR=ON
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp" \
   UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure --no-tests=error -j "$jobs" -LE 'gui|nosan')
# The program itself and the GTK tests under Xvfb: GTK, fontconfig and D-Bus
# keep caches to the end, so only the leak check is left off here.
(cd build/asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure --no-tests=error -j "$jobs" -L gui)

echo "== thread sanitizer build"
# The threaded tests, the dialogs' workers among them on the headless
# backend. Pango's font threads run in libraries built without the
# sanitizer: their reports are suppressed by name in scripts/tsan.supp.
bash scripts/build.sh build/tsan -DCMAKE_BUILD_TYPE=Debug -DPAVO_SANITIZE=thread -DPAVO_BENCH=OFF -DPAVO_GUI=OFF \
  -DPAVO_WERROR=ON
(cd build/tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$top/scripts/tsan.supp" \
   ctest --output-on-failure --no-tests=error -j "$jobs" -L threads)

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
  # The whole output goes to a log, so that a crash's trace is kept; the
  # terminal shows its end, and of a failing target enough for the trace.
  log="build/fuzz/$name.log"
  echo "-- $name"
  status=0
  "$f" -max_total_time="${PAVO_FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 "$corpus" $seeds >"$log" 2>&1 ||
    status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 100 "$log"
    echo "-- $name failed (exit status $status); its whole output: $log"
    exit "$status"
  fi
  tail -n 5 "$log"
done
echo "== package"
# The Debian package of the release build, unpacked into a scratch root: its
# desktop files validate and the installed program starts on its own folder.
rm -f build/release/pavo_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/pavo_*.deb)
root=build/release/pkgroot
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -f "$deb" Depends | grep -q 'libgtk-3-0' || { echo "package declares no dependencies"; exit 1; }
for f in usr/bin/pavo usr/lib/pavo/libpavohwi.so usr/lib/pavo/libpavores.so usr/lib/pavo/pavo-help.html usr/lib/udev/rules.d/70-pavo.rules \
         usr/share/icons/hicolor/scalable/apps/io.github.pavo_keyboard.pavo.svg; do
  [ -e "$root/$f" ] || { echo "package lacks /$f"; exit 1; }
done
# Its postinst applies the udev rule at once, and never fails the install:
# not without udevadm, not where udev cannot be reached (a chroot). Stand-ins
# for ldconfig and udevadm, so that nothing of this machine is touched.
control=build/release/pkgcontrol
rm -rf "$control"
dpkg-deb -e "$deb" "$control"
[ -x "$control/postinst" ] || { echo "package lacks its postinst"; exit 1; }
grep -q 'udevadm trigger --subsystem-match=hidraw' "$control/postinst" || { echo "postinst does not trigger udev"; exit 1; }
mkdir -p "$control/without" "$control/unreachable"
for d in without unreachable; do printf '#!/bin/sh\nexit 0\n' >"$control/$d/ldconfig"; done
printf '#!/bin/sh\nexit 1\n' >"$control/unreachable/udevadm"
chmod +x "$control"/*/*
for d in without unreachable; do
  env PATH="$PWD/$control/$d" /bin/sh "$control/postinst" configure || { echo "postinst fails with udevadm $d"; exit 1; }
done
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
if ldd "$root/usr/lib/pavo/pavo" | grep 'not found'; then exit 1; fi
PAVO_KEYBOARD=simulated:503a PAVO_KEYBOARD_STATE="$root/simulated.state" xvfb-run -a bash -c '
  "$1" & pid=$!
  for _ in $(seq 60); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "installed program exited with $?"; exit 1; }
    if xdotool search --pid "$pid" >/dev/null 2>&1; then kill "$pid"; wait "$pid" || true; exit 0; fi
    sleep 1
  done
  kill "$pid"; echo "installed program showed no window"; exit 1' _ "$root/usr/bin/pavo"
echo "-- $(basename "$deb") installs and starts"

echo "== all tests passed"
