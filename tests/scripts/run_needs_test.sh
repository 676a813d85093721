#!/usr/bin/env bash
# run_needs_test.sh <top>: what scripts/run.sh installs is apart from what
# only the tests need, and the build run.sh configures finds all it needs
# with the test tools (GoogleTest, Google Benchmark, pugixml) out of reach.
set -euo pipefail
top=$1
names() { grep -v '^\s*\(#\|$\)' "$1" | sort; }
both=$(comm -12 <(names "$top/scripts/packages.txt") <(names "$top/scripts/packages-test.txt"))
if [ -n "$both" ]; then echo "in both package lists: $both"; exit 1; fi

opts=$(sed -n 's|^bash scripts/build.sh build/run \(.*\)$|\1|p' "$top/scripts/run.sh")
[ -n "$opts" ] || { echo "scripts/run.sh configures no build/run"; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/pkg-config" <<'EOS'
#!/bin/sh
case "$*" in *pugixml*) exit 1 ;; esac
exec pkg-config "$@"
EOS
chmod +x "$dir/pkg-config"
# shellcheck disable=SC2086
if ! cmake -S "$top" -B "$dir/build" -G Ninja $opts -DPKG_CONFIG_EXECUTABLE="$dir/pkg-config" \
     -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$dir/log" 2>&1; then
  cat "$dir/log"; echo "run.sh's build needs a test tool"; exit 1
fi
# The program itself is among what it builds, not only the probe.
# (grep reads all of ninja's list: an early exit would fail ninja's write)
ninja -C "$dir/build" -t targets all | grep '^bin/pavo:' >/dev/null || { echo "run.sh's build has no program"; exit 1; }
echo "run.sh's build needs nothing of the test tools"
