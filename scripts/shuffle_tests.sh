#!/usr/bin/env bash
# shuffle_tests.sh <build-dir> [seed...]: runs every GoogleTest binary of a
# build whole, in one process, in shuffled order, once per seed (three seeds
# by default, or those of PAVO_SHUFFLE_SEEDS), so that a test which leaves
# state behind for the next one fails. Binaries of the window system run
# on a virtual X server of their own (on_xvfb.sh). Each run's output goes to
# <build-dir>/shuffle/.
set -uo pipefail
dir=$(cd "$1" && pwd); shift
scripts=$(cd "$(dirname "$0")" && pwd)
seeds=${*:-${PAVO_SHUFFLE_SEEDS:-"$((RANDOM + 1)) $((RANDOM + 1)) $((RANDOM + 1))"}}
list="$dir/gtest_binaries.txt"
[ -f "$list" ] || { echo "no $list: configure and build first" >&2; exit 1; }
out="$dir/shuffle"
rm -rf "$out" && mkdir -p "$out"
echo "seeds: $seeds"

run_one() {  # <screen or -> <working folder> <binary> <seeds...>
  local screen=$1 work=$2 bin=$3; shift 3
  local name log seed
  name=$(basename "$bin")
  log="$out/$name.log"
  for seed in "$@"; do
    echo "== seed $seed" >>"$log"
    local cmd=("$bin" --gtest_shuffle "--gtest_random_seed=$seed")
    if [ "$screen" != "-" ]; then
      if ! command -v Xvfb >/dev/null; then
        echo "FAILED $name: Xvfb not found (scripts/setup.sh installs it)" | tee -a "$log"
        return 1
      fi
      cmd=(sh "$scripts/on_xvfb.sh" "$screen" "${cmd[@]}")
    fi
    if ! (cd "$work" && timeout 900 "${cmd[@]}") >>"$log" 2>&1; then
      echo "FAILED $name with --gtest_shuffle --gtest_random_seed=$seed (log: $log)"
      grep -E '^\[  FAILED  \]' "$log" | sort -u | head -n 20
      return 1
    fi
  done
  echo "ok $name"
}
export -f run_one
export out scripts

# Binaries run side by side; each one's seeds in a row.
failed=0
while read -r screen work bin; do
  [ -n "${bin:-}" ] || continue
  printf '%s\0%s\0%s\0' "$screen" "$work" "$bin"
done <"$list" | xargs -0 -n 3 -P "$(nproc)" bash -c 'run_one "$0" "$1" "$2" '"$seeds" || failed=1
if [ "$failed" -ne 0 ]; then
  echo "shuffled runs failed"
  exit 1
fi
echo "shuffled runs passed"
