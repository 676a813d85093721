#!/usr/bin/env bash
# setup.sh [--tests]: installs the Debian packages needed to build and run
# pavo (scripts/packages.txt); with --tests also those the tests need
# (scripts/packages-test.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/packages.txt")
[ "${1:-}" = "--tests" ] && lists+=("$here/packages-test.txt")
mapfile -t pkgs < <(cat "${lists[@]}" | grep -v '^\s*\(#\|$\)')
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
