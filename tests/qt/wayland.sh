#!/usr/bin/env bash
# The game on a Wayland desktop: weston nested in a private X server, the protocol read from
# WAYLAND_DEBUG, keys and clicks sent with xdotool to weston's window.
#   - both displays there: X11 unless the player chose a platform;
#   - Wayland alone: the desktop entry's id as app_id, a title-bar frame for every title step,
#     the start-up notice, a maximise click that does not end the game, a game played, and
#     Selesai ending it with exit code 0.
#   wayland.sh BINARY
set -euo pipefail
binary=$1
source "$(dirname "$0")/../../scripts/lib/desktop.sh"
trap stop_all_desktop EXIT
unset QT_QPA_PLATFORM XDG_SESSION_TYPE XDG_CURRENT_DESKTOP SESSION_MANAGER

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

mark_processes
start_x
start_weston
work=$BEMPO_DESKTOP_WORK

# --- Which platform, with both displays set ---------------------------------------------
# platform_of CHOICE: runs the game with QT_QPA_PLATFORM=CHOICE (empty: unset) and prints
# the platform it came up on, told by where its window appears.
platform_of() {
  local log="$work/platform-$1.log" game platform=none
  env ${1:+QT_QPA_PLATFORM=$1} WAYLAND_DEBUG=1 "$binary" 2>"$log" &
  game=$!
  for _ in $(seq 100); do
    if grep -q 'xdg_toplevel@[0-9]*\.set_app_id' "$log"; then
      platform=wayland
      break
    fi
    if xdotool search --onlyvisible --pid "$game" >/dev/null 2>&1; then
      platform=xcb
      break
    fi
    sleep 0.1
  done
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  echo "$platform"
}

while read -r choice expected; do
  [ "$choice" = - ] && choice=""
  got=$(platform_of "$choice")
  echo "QT_QPA_PLATFORM='$choice' with DISPLAY and WAYLAND_DISPLAY: $got"
  [ "$got" = "$expected" ] || fail "QT_QPA_PLATFORM='$choice' ran on $got, not $expected"
done <<'EOF'
- xcb
wayland wayland
xcb xcb
EOF

# --- Wayland alone ----------------------------------------------------------------------
log="$work/wayland.log"
env -u DISPLAY WAYLAND_DEBUG=1 "$binary" 2>"$log" &
game=$!

# box_has_keyboard TITLE COUNT: whether the COUNT-th window so titled is on the screen with the
# keyboard: its surface (the newest one behind that toplevel's id, as ids are used again) got
# the keyboard after the title, and nothing took it since.
box_has_keyboard() {
  awk -v title="set_title(\"$1\")" -v count="$2" '
    match($0, /get_xdg_surface\(new id xdg_surface@[0-9]+, wl_surface@[0-9]+\)/) {
      split(substr($0, RSTART, RLENGTH), f, /@|[,)]/); surfaceOf[f[2]] = f[4]
    }
    match($0, /xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@[0-9]+\)/) {
      split(substr($0, RSTART, RLENGTH), f, /@|[.)]/); toplevelSurface[f[4]] = surfaceOf[f[2]]
    }
    index($0, title) && match($0, /xdg_toplevel@[0-9]+\./) && ++seen == count {
      split(substr($0, RSTART, RLENGTH), f, /@|\./); box = toplevelSurface[f[2]]
    }
    box != "" && match($0, /wl_keyboard@[0-9]+\.enter\([0-9]+, wl_surface@[0-9]+,/) {
      split(substr($0, RSTART, RLENGTH), f, /wl_surface@|,/); focused = (f[3] == box)
    }
    box != "" && index($0, "wl_keyboard@") && index($0, ".leave(") { focused = 0 }
    END { exit !focused }' "$log"
}
# answer TITLE COUNT: waits until the COUNT-th box so titled has the keyboard, then presses
# Return in it.
answer() {
  if ! wait_for box_has_keyboard "$1" "$2"; then
    fail "no box '$1' number $2 with the keyboard"
    return 1
  fi
  xdotool key Return
}

answer Information 1 || true
if grep -q 'set_app_id("io.github.bempo.Bempo")' "$log" && ! grep -q 'set_app_id("[^i]' "$log"; then
  echo "app_id: io.github.bempo.Bempo"
else
  fail "app_id: $(grep -o 'set_app_id([^)]*)' "$log" | sort -u | tr '\n' ' ')"
fi

# Every new title of the main window, once the window is on the screen, goes out with a
# commit that repaints the title bar (a damage at the top of the buffer) before the next
# title comes.
title_steps() {
  awk -v top="xdg_toplevel@$toplevel.set_title(" -v surf="wl_surface@$wl_surface." '
    index($0, surf "attach(") { mapped = 1 }
    index($0, top) && mapped { if (open) steps++; if (open && seen) drawn++; open = 1; seen = 0; damage = 0 }
    index($0, surf "damage_buffer(0, 0,") { damage = 1 }
    index($0, surf "commit()") { if (damage) seen = 1; damage = 0 }
    END { print steps + 0, drawn + 0 }' "$log"
}
five_title_steps() { [ "$(title_steps | cut -d' ' -f1)" -ge 5 ]; }
surface=$(sed -n 's/.*get_xdg_surface(new id xdg_surface@\([0-9]*\), wl_surface@\([0-9]*\)).*/\1 \2/p' "$log" | head -n 1)
read -r xdg_surface wl_surface <<<"$surface"
toplevel=$(sed -n "s/.*xdg_surface@$xdg_surface\.get_toplevel(new id xdg_toplevel@\([0-9]*\)).*/\1/p" "$log" | head -n 1)
wait_for five_title_steps || true
read -r steps drawn < <(title_steps)
echo "title steps: $steps, drawn in the title bar: $drawn"
[ "$steps" -ge 5 ] || fail "only $steps title steps"
[ "$drawn" -eq "$steps" ] || fail "$((steps - drawn)) of $steps title steps never reached the title bar"

# Maximise in Qt's own title bar: found from the red header, 134 px right of the header's
# centre and 47 px above it (bar 30 px, menu 17 px).
import -silent -window root -depth 8 txt:- 2>/dev/null |
  sed -n 's/^\([0-9]*\),\([0-9]*\):.*#FF0000.*/\1 \2/p' >"$work/red"
if [ -s "$work/red" ]; then
  read -r x y < <(awk 'NR == 1 { a = b = $1; c = d = $2 }
    { if ($1 < a) a = $1; if ($1 > b) b = $1; if ($2 < c) c = $2; if ($2 > d) d = $2 }
    END { print int((a + b) / 2) + 134, int((c + d) / 2) - 47 }' "$work/red")
  xdotool mousemove "$x" "$y" click 1 mousemove 5 5
  wait_for grep -q "xdg_toplevel@$toplevel.set_maximized()" "$log" ||
    fail "the click at $x,$y hit no maximise button"
  wait_for grep -q "xdg_toplevel@$toplevel.unset_maximized()" "$log" || fail "the window stayed maximised"
  kill -0 "$game" 2>/dev/null || fail "maximise ended the game: $(grep -m1 'error' "$log")"
else
  fail "no red header on the screen"
fi

# Keys reach the main window again only once weston has handed it the keyboard.
main_has_keyboard() {
  grep 'wl_keyboard@[0-9]*\.enter(' "$log" | tail -n 1 | grep -q "wl_surface@$wl_surface,"
}

# A game: start (the start notice), "0000" submitted as it stands (rejected), the reveal
# word typed over it, then Selesai (thanks, farewell) ends the program. The draw moved the
# focus from the greyed "Acak Angka" to the score list, one step after "Tebak ah !".
wait_for main_has_keyboard || fail "the main window did not get the keyboard back after the start-up notice"
xdotool key F2
answer Information 2 || true
wait_for main_has_keyboard || fail "the main window did not get the keyboard back"
xdotool key shift+Tab space
answer Error 1 || true
wait_for main_has_keyboard || fail "the main window did not get the keyboard back"
xdotool key shift+Tab type kewa
xdotool key Tab space
xdotool key ctrl+e
answer Information 3 || true
# The farewell's answer ends the game.
game_ended() { ! kill -0 "$game" 2>/dev/null; }
if answer Information 4 && wait_for game_ended; then
  rc=0
  wait "$game" || rc=$?
  echo "exit code: $rc"
  [ "$rc" -eq 0 ] || fail "exit code $rc: $(grep -m1 -i 'error' "$log" || true)"
else
  game_ended || fail "the game did not end after the farewell"
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
fi
[ "$failed" -eq 0 ] || tail -n 20 "$log" >&2
# Weston's helpers and anything the game started end with them.
stop_all_desktop
check_nothing_left || failed=1
exit "$failed"
