#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate without a word, names the icon by the
# entry's own id and starts the game's program.
#   check-desktop.sh ENTRY.desktop
set -euo pipefail
entry=$1
id=$(basename "$entry" .desktop)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $entry:"$'\n'"$report"
[ -z "$report" ] || fail "desktop-file-validate complains about $entry:"$'\n'"$report"

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Icon)" = "$id" ] || fail "Icon=$(value Icon), not the entry's id $id"
[ "$(value Exec)" = bempo ] || fail "Exec=$(value Exec), not bempo"
# On X11 the desktop matches the window by WM_CLASS, whose instance Qt takes from the
# program file's name (on Wayland the app_id is the entry's id itself).
[ "$(value StartupWMClass)" = "$(value Exec)" ] ||
  fail "StartupWMClass=$(value StartupWMClass), not the window's instance $(value Exec)"
[ "$(value Categories)" = "Game;LogicGame;" ] || fail "Categories=$(value Categories)"
[ -n "$(value 'Comment\[id\]')" ] || fail "no Indonesian comment"
echo "$entry is valid."
