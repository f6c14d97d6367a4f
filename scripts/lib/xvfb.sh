# A private X display with a window manager, for every script and test that shows the game for
# real: the one place that starts Xvfb and openbox.
#   launch_xvfb DIR  starts Xvfb alone (see below).
#   start_desktop [OPENBOX-CONFIG]
#                   starts Xvfb on a display number it picks itself (-displayfd) and openbox
#                   (so windows get activated; with that configuration file, if given), waits
#                   until both serve, exports DISPLAY, and stops both when the calling script
#                   exits (it sets the EXIT trap).
#   stop_desktop    stops them; safe to call twice.
#   BEMPO_XVFB_SIZE the screen's size (default 1024x768).
# Run as a program, for the node tests:
#   xvfb.sh serve [--wm] [--size WxH]   prints the display (":N") once it serves (with openbox
#                   for --wm), and keeps it until its standard input closes or it is ended.
#   wait_window NAME-REGEX [SECONDS]    the id of the first visible window so named.
#   main_window PID [SECONDS]           the id of PID's visible top-level window that is no box.

# launch_xvfb DIR: Xvfb on a display number it picks itself, written to a fifo in DIR once it
# accepts clients; exports DISPLAY and sets BEMPO_XVFB_PID (also when it fails to start). A
# server that a client then cannot reach is ended and another started, three times at most.
# -noreset: by default the server resets when its last client leaves (the probe below, or a
# library that reads a root property and goes), and drops a client that is connecting just
# then: the game would fail with "could not connect to display".
launch_xvfb() {
  local dir=$1 attempt number
  for attempt in 1 2 3; do
    number=""
    mkfifo "$dir/displayfd"
    Xvfb -displayfd 3 -screen 0 "${BEMPO_XVFB_SIZE:-1024x768}x24" -nolisten tcp -noreset \
      3>"$dir/displayfd" \
      >"$dir/xvfb.log" 2>&1 &
    BEMPO_XVFB_PID=$!
    read -r -t 30 number <"$dir/displayfd" || true
    rm -f "$dir/displayfd"
    if [ -n "$number" ] && wait_display ":$number"; then
      export DISPLAY=":$number"
      return 0
    fi
    echo "Xvfb (attempt $attempt) gave display '${number}', which no client could open:" >&2
    cat "$dir/xvfb.log" >&2
    kill "$BEMPO_XVFB_PID" 2>/dev/null || true
    wait "$BEMPO_XVFB_PID" 2>/dev/null || true
  done
  return 1
}

# wait_display DISPLAY: until a client can open the display, for at most 10 s.
wait_display() {
  local _
  for _ in $(seq 100); do
    xdpyinfo -display "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# start_desktop: a window manager that cannot take the display is started again, three times
# at most.
start_desktop() {
  local config=()
  [ -z "${1:-}" ] || config=(--config-file "$1")
  BEMPO_DESKTOP_DIR=$(mktemp -d)
  trap stop_desktop EXIT
  launch_xvfb "$BEMPO_DESKTOP_DIR" || return 1

  local attempt tries
  for attempt in 1 2 3; do
    openbox --sm-disable "${config[@]}" >"$BEMPO_DESKTOP_DIR/openbox.log" 2>&1 &
    BEMPO_WM_PID=$!
    for tries in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$BEMPO_WM_PID" 2>/dev/null || break
      sleep 0.1
    done
    echo "openbox (attempt $attempt) did not take the display $DISPLAY:" >&2
    cat "$BEMPO_DESKTOP_DIR/openbox.log" >&2
    kill "$BEMPO_WM_PID" 2>/dev/null || true
    wait "$BEMPO_WM_PID" 2>/dev/null || true
  done
  return 1
}

stop_desktop() {
  kill "${BEMPO_WM_PID:-}" "${BEMPO_XVFB_PID:-}" 2>/dev/null || true
  wait "${BEMPO_WM_PID:-}" "${BEMPO_XVFB_PID:-}" 2>/dev/null || true
  BEMPO_WM_PID=""
  BEMPO_XVFB_PID=""
  [ -z "${BEMPO_DESKTOP_DIR:-}" ] || rm -rf "$BEMPO_DESKTOP_DIR"
  BEMPO_DESKTOP_DIR=""
}

wait_window() {
  local name=$1 seconds=${2:-10} id
  for _ in $(seq 1 $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window named '$name' after ${seconds}s" >&2
  return 1
}

# A box names the window it belongs to (WM_TRANSIENT_FOR); the main window names none.
main_window() {
  local pid=$1 seconds=${2:-10} id
  for _ in $(seq 1 $((seconds * 10))); do
    for id in $(xdotool search --pid "$pid" --onlyvisible --name '' 2>/dev/null); do
      xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && continue
      xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_NORMAL' ||
        continue
      echo "$id"
      return 0
    done
    sleep 0.1
  done
  echo "no main window of process $pid after ${seconds}s" >&2
  return 1
}

# wait_gone ID [SECONDS]: until the window is closed (destroyed or unmapped).
wait_gone() {
  local id=$1 seconds=${2:-10}
  for _ in $(seq 1 $((seconds * 10))); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.1
  done
  echo "window $id still open after ${seconds}s" >&2
  return 1
}

if [ "${BASH_SOURCE[0]}" = "$0" ] && [ "${1:-}" = serve ]; then
  set -eu
  shift
  bempo_wm=no
  while [ $# -gt 0 ]; do
    case $1 in
      --wm) bempo_wm=yes; shift ;;
      --size) export BEMPO_XVFB_SIZE=$2; shift 2 ;;
      *) echo "usage: xvfb.sh serve [--wm] [--size WxH]" >&2; exit 2 ;;
    esac
  done
  trap 'exit 1' TERM INT HUP
  if [ "$bempo_wm" = yes ]; then
    start_desktop
  else
    BEMPO_DESKTOP_DIR=$(mktemp -d)
    trap stop_desktop EXIT
    launch_xvfb "$BEMPO_DESKTOP_DIR"
  fi
  echo "$DISPLAY"
  while read -r _; do :; done
fi
