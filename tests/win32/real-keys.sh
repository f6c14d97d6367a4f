#!/bin/bash
# real-keys.sh BEMPO.EXE: the game under Wine played with real keys (xdotool) on a private
# display: the greeting's keys, Tab order, shortcuts, Escape and Enter on boxes, a click on
# the middle panel, and Alt+F4, which ends the run with exit code 0. A box is known by its
# caption, the window's parts by what their keys open.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/under-xvfb.sh"
wine_desktop "$1"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The active window's id and name; Wine's windows are found by name, and activation is polled
# (windowactivate --sync can hang on them).
active_name() { xdotool getactivewindow getwindowname 2>/dev/null || true; }
wait_active() {
  local name=$1 tries=${2:-100}
  for _ in $(seq "$tries"); do
    [[ "$(active_name)" =~ $name ]] && return 0
    sleep 0.1
  done
  fail "no active window named '$name' (active: '$(active_name)') at: $step"
}
# main_window: the main window's id (kept in main_id): the game's one visible window whose
# name is its running title, neither a box's caption, nor the taskbar entry's, nor openbox's
# (the title is empty for a moment at times: then it is looked for again).
main_id=""
main_window() {
  local id name
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      name=$(xdotool getwindowname "$id" 2>/dev/null || true)
      case $name in
        "" | Tebak | Openbox | Information | Error | Confirm | 'Kode Rahasia Bempo') ;;
        *) main_id=$id && return 0 ;;
      esac
    done
    sleep 0.1
  done
  fail "no main window at: $step"
}
# settle: until the main window's title has stepped twice. The title steps on a timer message,
# which Windows (and Wine) hands out only when no input waits before it: by the second step,
# every key sent before this call has been handled, and a box it opened is on the screen.
settle() {
  local title next steps=0
  [ -n "$main_id" ] || main_window
  title=$(xdotool getwindowname "$main_id" 2>/dev/null || true)
  for _ in $(seq 100); do
    next=$(xdotool getwindowname "$main_id" 2>/dev/null || true)
    if [ "$next" != "$title" ]; then
      title=$next
      steps=$((steps + 1))
      [ "$steps" -lt 2 ] || return 0
    fi
    sleep 0.1
  done
  fail "the window's title stood still at: $step"
}
# No box opens, and the main window stays active.
no_box() {
  settle
  for caption in Information Error Confirm 'Kode Rahasia Bempo'; do
    [ -z "$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null)" ] ||
      fail "a box '$caption' opened at: $step"
  done
}
box_closes() {
  local caption=$1
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "the box '$caption' stayed open at: $step"
}
key() {
  step="$*"
  xdotool key --delay 80 "$@"
}

# Started as TEBAK.EXE, the program's taskbar entry reads Tebak, whatever the window's title;
# also from a folder whose path is longer than MAX_PATH.
copy=$(mktemp -d)
trap 'wine_desktop_stop; rm -rf "$copy"' EXIT
deep="$copy/$(printf '%0150d' 0)/$(printf '%0120d' 0)"
mkdir -p "$deep"
cp "$1" "$deep/TEBAK.EXE"
"$BEMPO_WINE" "$deep/TEBAK.EXE" &
game=$!

step="start"
# Wine's first start in a fresh prefix may take a while on a loaded machine.
wait_active '^Information$' 600
owner=$(xdotool search --name '^Tebak$' 2>/dev/null | head -n 1)
[ -n "$owner" ] || fail "no window named Tebak to hold the taskbar entry"
xprop -id "$owner" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "Tebak is kept off the taskbar"
key Escape
settle
[ "$(active_name)" = Information ] || fail "Escape closed the greeting"
key Return
box_closes Information

# T1 has the focus: Space draws the secret and greys T1; F3 (its menu item greyed) does nothing.
key space
no_box
xprop -id "$(xdotool getactivewindow)" _NET_WM_STATE | grep -q SKIP_TASKBAR ||
  fail "the window with the running title is on the taskbar"
key F3
no_box
# Tab goes from the list (the focus moved on from the greyed T1) to Aksi; Space starts a game.
key Tab
key space
wait_active '^Information$'
key Return
box_closes Information
# Back through the list and T2 to the guess box, whose text Tab selects: "12" replaces it,
# and T2 refuses a guess of two digits. Enter in the guess box submits nothing.
key shift+Tab shift+Tab shift+Tab
key 1 2
key Return
no_box
key Tab space
wait_active '^Error$'
key Escape
box_closes Error
# Shortcuts, also while the guess box has the focus; Shift+F2 and Alt+F3 run nothing.
key shift+Tab
key shift+F2
no_box
key alt+F3
no_box
key ctrl+a
wait_active '^Information$'
key Escape
box_closes Information
key ctrl+F1
wait_active '^Kode Rahasia Bempo$'
key Escape
box_closes 'Kode Rahasia Bempo'
# The prompt takes typed text, which replaces its default, and Enter presses OK.
key ctrl+F1
wait_active '^Kode Rahasia Bempo$'
key 3 1 8 2 5 7 Return
wait_active '^Information$'
first=$(xdotool getactivewindow)
key Return
# The second message comes in a box of its own.
for _ in $(seq 100); do
  [ "$(xdotool getactivewindow 2>/dev/null)" != "$first" ] && break
  sleep 0.1
done
wait_active '^Information$'
key Return
box_closes Information
# The reproach answers Enter.
step="click on the middle panel"
main=$(xdotool getactivewindow)
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" 200 60 click 1
wait_active '^Error$'
key Return
box_closes Error
# F2 resets the game; Alt+F4 shows the farewell, and the run ends with 0.
key F2
no_box
key alt+F4
wait_active '^Information$'
key Return
step="the exit"
for _ in $(seq 100); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the game still runs after the farewell"
wait "$game" || fail "exit code $?"
echo "real keys: all steps passed"
