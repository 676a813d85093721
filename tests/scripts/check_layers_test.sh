#!/usr/bin/env bash
# check_layers_test.sh <top>: scripts/check_layers.sh on small trees of one
# include each fails exactly where a layer rule is broken, naming the
# file:line and the rule, and passes the includes the rules allow.
set -euo pipefail
check="$1/scripts/check_layers.sh"
folders=(platform device simulator xml model layout res app backlight keymap)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# including file | its include | words of the rule broken (empty: allowed)
cases='
device/a.cpp|"simulator/keyboard.h"|device/ uses only the non-GUI parts of platform/
device/a.cpp|"platform/ui/window.h"|device/ uses only the non-GUI parts of platform/
device/a.cpp|"model/keyboard_config.h"|device/ uses only the non-GUI parts of platform/
device/sub/a.cpp|"../../simulator/keyboard.h"|device/ uses only the non-GUI parts of platform/
device/a.cpp|"platform/hid/hid.h"|
device/a.cpp|"platform/msg/post.h"|
device/a.cpp|"rix.h"|
device/a.cpp|<linux/hidraw.h>|
platform/keys/a.cpp|"platform/ui/window.h"|the non-GUI parts of platform/ (hid, keys, msg, text, strings) use only each other
platform/keys/a.cpp|"platform/msg/post.h"|
xml/a.cpp|"model/key_list.h"|xml/ uses only platform/text/ and platform/strings/
xml/a.cpp|"platform/text/codepage.h"|
model/a.cpp|"platform/ui/types.h"|model/ never uses platform/ui/
model/a.cpp|"device/rix_hwi.h"|
res/a.cpp|"app/rix_app.h"|res/ and the dialogs (app/, keymap/, backlight/) never include each other
res/a.cpp|"backlight/light_colour.h"|res/ and the dialogs (app/, keymap/, backlight/) never include each other
keymap/a.cpp|"res/skin.h"|res/ and the dialogs (app/, keymap/, backlight/) never include each other
res/a.cpp|"layout/items.h"|
app/a.cpp|"layout/items.h"|
app/a.cpp|<gtk/gtk.h>|only platform/ui/gtk/ includes GTK headers
platform/ui/a.cpp|<gdk/gdkx.h>|only platform/ui/gtk/ includes GTK headers
res/a.cpp|<gdk-pixbuf/gdk-pixbuf.h>|only platform/ui/gtk/ includes GTK headers
platform/ui/gtk/a.cpp|<gtk/gtk.h>|
res/a.cpp|<pango/pangocairo.h>|
'
failed=0
n=0
while IFS='|' read -r file include rule; do
  [ -n "$file" ] || continue
  n=$((n + 1))
  tree="$dir/$n"
  for f in "${folders[@]}"; do mkdir -p "$tree/$f"; done
  mkdir -p "$tree/$(dirname "$file")"
  # The include on line 3, behind an allowed one and a commented-out one that
  # breaks every rule.
  printf '#include <cstdint>\n// #include "simulator/keyboard.h"\n#  include %s\n' "$include" >"$tree/$file"
  status=0
  out=$(bash "$check" "$tree" "${folders[@]}") || status=$?
  if [ -z "$rule" ]; then
    [ "$status" -eq 0 ] && continue
    echo "$file including $include: refused, but no rule forbids it"
  elif [ "$status" -ne 1 ]; then
    echo "$file including $include: exit status $status, not 1 ($rule)"
  elif ! grep -qF "$file:3: #include $include: $rule" <<<"$out"; then
    echo "$file including $include: not named as breaking \"$rule\""
  else
    continue
  fi
  echo "$out" | sed 's/^/    /'
  failed=$((failed + 1))
done <<<"$cases"

# A folder that is not there is an error, never a pass.
status=0
bash "$check" "$dir/1" "${folders[@]}" gone >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "a missing folder gives exit status $status, not 2"; failed=$((failed + 1)); }

[ "$failed" -eq 0 ] || { echo "$failed of $((n + 1)) cases wrong"; exit 1; }
echo "all $((n + 1)) cases right"
