#!/usr/bin/env bash
# Installs what is needed, builds and starts pavo. Without a real keyboard
# attached, the simulated keyboard stands in for it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/setup.sh
bash scripts/build.sh build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVO_TESTS=OFF -DPAVO_BENCH=OFF
if [ -z "${PAVO_KEYBOARD:-}" ] && ! grep -qs -i -E 'HID_ID=0003:00000483:0000(50|51|52|53)3A' /sys/class/hidraw/*/device/uevent; then
  echo "No keyboard found: using the simulated keyboard (state kept in ~/.cache/pavo-simulated.state)."
  mkdir -p "$HOME/.cache"
  export PAVO_KEYBOARD=simulated:503a
  export PAVO_KEYBOARD_STATE="${PAVO_KEYBOARD_STATE:-$HOME/.cache/pavo-simulated.state}"
fi
if [ ! -x build/run/bin/pavo ]; then
  echo "pavo was not built: see build/run (the program needs GTK 3, Xext and libudev; cmake -S . -B build/run says which is missing)" >&2
  exit 1
fi
exec build/run/bin/pavo "$@"
