#!/usr/bin/env bash
# check_layers.sh <top> <folder>...: every #include in the C and C++ files of
# the folders (below <top>) keeps the layer rules of docs/design.md. Each one
# that breaks a rule is named with its file:line and the rule; then the exit
# status is 1. An include is the tree's own when its first folder is one of
# those given; "./" and "../" are taken from the including file's folder.
set -euo pipefail
top=$1
shift
cd "$top"
for dir in "$@"; do
  [ -d "$dir" ] || { echo "check_layers.sh: no folder $top/$dir" >&2; exit 2; }
done

# The window layer's non-GUI neighbours, on which the device library builds.
nongui='platform/(hid|keys|msg|text|strings)/'
dialogs='(app|keymap|backlight)/'
# Each rule: the including files (regex), "only" or "never", the tree's
# includes (regex), and the rule's words.
from=() kind=() what=() words=()
rule() { from+=("$1"); kind+=("$2"); what+=("$3"); words+=("$4"); }
rule "^device/" only "^(device/|$nongui)" \
  "device/ uses only the non-GUI parts of platform/ (hid, keys, msg, text, strings): never simulator/ nor the window layer"
rule "^$nongui" only "^$nongui" \
  "the non-GUI parts of platform/ (hid, keys, msg, text, strings) use only each other"
rule "^xml/" only "^(xml/|platform/(text|strings)/)" "xml/ uses only platform/text/ and platform/strings/"
rule "^model/" never "^platform/ui/" "model/ never uses platform/ui/"
rule "^res/" never "^$dialogs" "res/ and the dialogs (app/, keymap/, backlight/) never include each other"
rule "^$dialogs" never "^res/" "res/ and the dialogs (app/, keymap/, backlight/) never include each other"
gtk_words="only platform/ui/gtk/ includes GTK headers"

own=" $* "
broken=0
checked=0
hits=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.c' --include='*.cc' --include='*.cpp' \
         --include='*.inc' '^[[:space:]]*#[[:space:]]*include' "$@") || [ $? -eq 1 ]
while IFS= read -r hit; do
  [[ $hit =~ ^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(\"[^\"]+\"|\<[^\>]+\>) ]] || continue
  file=${BASH_REMATCH[1]#./}
  spelled=${BASH_REMATCH[3]}
  shown="$file:${BASH_REMATCH[2]}: #include $spelled"
  quote=${spelled:0:1}
  inc=${spelled:1:-1}
  checked=$((checked + 1))
  if [[ ! $file =~ ^platform/ui/gtk/ && $inc =~ ^(gtk|gdk|gdk-pixbuf)/ ]]; then
    echo "$shown: $gtk_words"
    broken=$((broken + 1))
    continue
  fi
  # Where a quoted include is found first: beside the including file.
  path=$inc
  if [ "$quote" = '"' ]; then
    here=${file%/*}
    if [[ $inc == ./* || $inc == ../* ]] || [ -f "$here/$inc" ]; then
      path=$(realpath -m --relative-to=. "$here/$inc")
    fi
  fi
  [[ $own == *" ${path%%/*} "* ]] || continue
  for i in "${!from[@]}"; do
    [[ $file =~ ${from[$i]} ]] || continue
    if [ "${kind[$i]}" = only ]; then
      [[ $path =~ ${what[$i]} ]] && continue
    else
      [[ $path =~ ${what[$i]} ]] || continue
    fi
    echo "$shown: ${words[$i]}"
    broken=$((broken + 1))
    break
  done
done <<<"$hits"

if [ "$broken" -gt 0 ]; then
  echo "$broken of $checked includes break the layer rules (docs/design.md)"
  exit 1
fi
echo "$checked includes keep the layer rules"
