#!/usr/bin/env bash
# The game leaves nothing behind where no session bus runs: started on a private X server
# with DBUS_SESSION_BUS_ADDRESS unset and an empty HOME, played and ended, it leaves HOME
# empty and no process of its own making (a bus daemon launched for it would outlive it).
#   leaves-nothing.sh BINARY
set -euo pipefail
binary=$1
source "$(dirname "$0")/../../scripts/lib/desktop.sh"
trap stop_all_desktop EXIT

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

start_x
home="$BEMPO_DESKTOP_WORK/home"
runtime="$BEMPO_DESKTOP_WORK/runtime"
mkdir "$home" && mkdir -m 700 "$runtime"
# Every process the game starts inherits this mark, daemons included.
mark="BEMPO_LEAVES_NOTHING=$$-$RANDOM"
marked() {
  grep -l -a -s -x -F "$mark" --null-data /proc/[0-9]*/environ 2>/dev/null |
    sed 's|/proc/\([0-9]*\)/environ|\1|' || true
}

env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$home" XDG_RUNTIME_DIR="$runtime" "$mark" "$binary" &
game=$!

# The start-up notice, a game started and given up, then Selesai: thanks and farewell.
# No window manager here: the game takes the focus itself, and so do the keys.
# press_in_box WHAT: Return in the box that WHAT opened, once it is there; then until it is gone.
press_in_box() {
  local box
  box=$(wait_window '^Information$' 15) || { fail "no box after $1"; return 1; }
  xdotool windowfocus --sync "$box" key Return
  wait_gone "$box" 15 || fail "the box after $1 stayed open"
}
keys() {
  xdotool windowfocus --sync "$main" key "$@"
}
press_in_box "the start" || true
main=$(xdotool search --onlyvisible --pid "$game" | head -n 1)
if [ -n "$main" ]; then
  keys F2
  press_in_box "the start of a game" || true
  keys F2 ctrl+e
  press_in_box "Selesai" || true
  press_in_box "the thanks" || true
else
  fail "the game shows no window"
fi

# The farewell's answer ends the game.
game_ended() { ! kill -0 "$game" 2>/dev/null; }
if ! wait_for game_ended; then
  fail "the game did not end"
  kill "$game"
fi
rc=0
wait "$game" || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc"

# What the game started ends with it (a moment after, as its parent's end reaches it).
nothing_marked() { [ -z "$(marked)" ]; }
wait_for nothing_marked || true
left=$(marked)
if [ -n "$left" ]; then
  fail "processes left behind: $(for pid in $left; do tr '\0' ' ' <"/proc/$pid/cmdline"; echo; done)"
  kill $left 2>/dev/null || true
fi
written=$(cd "$home" && find . -mindepth 1 | head -n 20)
[ -z "$written" ] || fail "files written in HOME: $written"
[ "$failed" -eq 0 ] && echo "HOME stays empty, no process left behind, exit code 0"
exit "$failed"
