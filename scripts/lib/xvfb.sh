# A private X display with a window manager, for scripts that show the game for real.
#   start_desktop   starts Xvfb on a display number it picks itself (-displayfd) and openbox
#                   (so windows get activated), waits until both serve, exports DISPLAY, and
#                   stops both when the calling script exits (it sets the EXIT trap).
#   stop_desktop    stops them; safe to call twice.
#   wait_window NAME-REGEX [SECONDS]    the id of the first visible window so named.
#   main_window PID [SECONDS]           the id of PID's visible top-level window that is no box.

start_desktop() {
  BEMPO_DESKTOP_DIR=$(mktemp -d)
  mkfifo "$BEMPO_DESKTOP_DIR/display"
  # Xvfb writes the display number to the fifo once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$BEMPO_DESKTOP_DIR/display" \
    >"$BEMPO_DESKTOP_DIR/xvfb.log" 2>&1 &
  BEMPO_XVFB_PID=$!
  trap stop_desktop EXIT
  local number=""
  read -r -t 30 number <"$BEMPO_DESKTOP_DIR/display" || true
  if [ -z "$number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$BEMPO_DESKTOP_DIR/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"

  openbox --sm-disable >"$BEMPO_DESKTOP_DIR/openbox.log" 2>&1 &
  BEMPO_WM_PID=$!
  local tries
  for tries in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "openbox did not take the display:" >&2
  cat "$BEMPO_DESKTOP_DIR/openbox.log" >&2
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
