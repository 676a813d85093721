#!/bin/sh
# on_xvfb.sh <screen WxHxD> <command> [args...]: runs the command on a virtual
# X server of its own and gives the command's exit status. The server picks a
# free display itself (-displayfd): xvfb-run -a guesses one from the lock
# files, and servers started at the same moment can then end up as one, with
# two tests' windows on one screen.
set -u
if [ $# -lt 2 ]; then
  echo "usage: $0 <screen WxHxD> <command> [args...]" >&2
  exit 2
fi
screen=$1
shift
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb not found: install xvfb (scripts/setup.sh)" >&2
  exit 1
fi
dir=$(mktemp -d) || exit 1
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mkfifo "$dir/display" || exit 1
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
# The number comes once the server takes connections; a server that fails
# closes the pipe with nothing written.
display=
read -r display <"$dir/display"
if [ -z "$display" ]; then
  echo "Xvfb failed to start:" >&2
  cat "$dir/log" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
