# Private desktops for the real-display tests: an X server, a Wayland compositor nested in
# it, a session bus. Each start_* exports what a client needs; stop_all_desktop ends them
# all, newest first, and removes the work folder (call it from an EXIT trap).
#   source scripts/lib/desktop.sh; trap stop_all_desktop EXIT

BEMPO_DESKTOP_WORK=$(mktemp -d)
BEMPO_DESKTOP_PIDS=()

stop_all_desktop() {
  local i
  for ((i = ${#BEMPO_DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${BEMPO_DESKTOP_PIDS[i]}" 2>/dev/null || true
    wait "${BEMPO_DESKTOP_PIDS[i]}" 2>/dev/null || true
  done
  BEMPO_DESKTOP_PIDS=()
  rm -rf "$BEMPO_DESKTOP_WORK"
}

# start_x: Xvfb on a display it picks itself (-displayfd), exported as DISPLAY.
start_x() {
  local fifo="$BEMPO_DESKTOP_WORK/displayfd" number=""
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >"$BEMPO_DESKTOP_WORK/xvfb.log" 2>&1 &
  BEMPO_DESKTOP_PIDS+=($!)
  read -r -t 30 number <"$fifo" || true
  rm -f "$fifo"
  [ -n "$number" ] || { echo "Xvfb did not start" >&2; cat "$BEMPO_DESKTOP_WORK/xvfb.log" >&2; return 1; }
  export DISPLAY=":$number"
}

# start_weston: weston in a window of the X display, with a private XDG_RUNTIME_DIR;
# exports WAYLAND_DISPLAY and BEMPO_WESTON_WINDOW (its X window, for xdotool).
start_weston() {
  export XDG_RUNTIME_DIR="$BEMPO_DESKTOP_WORK/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  weston --backend=x11-backend.so --use-pixman --idle-time=0 --width=800 --height=600 \
    --socket=wayland-bempo >"$BEMPO_DESKTOP_WORK/weston.log" 2>&1 &
  BEMPO_DESKTOP_PIDS+=($!)
  local _
  for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/wayland-bempo" ] && break
    sleep 0.1
  done
  [ -S "$XDG_RUNTIME_DIR/wayland-bempo" ] || { echo "weston did not start" >&2; cat "$BEMPO_DESKTOP_WORK/weston.log" >&2; return 1; }
  export WAYLAND_DISPLAY=wayland-bempo
  BEMPO_WESTON_WINDOW=""
  for _ in $(seq 50); do
    BEMPO_WESTON_WINDOW=$(xdotool search --onlyvisible --class 'Weston Compositor' 2>/dev/null | head -n 1)
    [ -n "$BEMPO_WESTON_WINDOW" ] && break
    sleep 0.1
  done
  [ -n "$BEMPO_WESTON_WINDOW" ] || { echo "no weston window on $DISPLAY" >&2; return 1; }
  # A Wayland client types through the compositor's window: give it the X focus.
  xdotool windowfocus --sync "$BEMPO_WESTON_WINDOW" 2>/dev/null || xdotool windowfocus "$BEMPO_WESTON_WINDOW"
}

# start_session_bus: a private session bus, exported as DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
  local fifo="$BEMPO_DESKTOP_WORK/bus" address=""
  mkfifo "$fifo"
  dbus-daemon --session --nofork --print-address=3 3>"$fifo" >/dev/null 2>&1 &
  BEMPO_DESKTOP_PIDS+=($!)
  read -r -t 30 address <"$fifo" || true
  rm -f "$fifo"
  [ -n "$address" ] || { echo "dbus-daemon did not start" >&2; return 1; }
  export DBUS_SESSION_BUS_ADDRESS="$address"
}

# wait_for COMMAND... : runs COMMAND every 0.1 s until it succeeds, for at most 15 s.
wait_for() {
  local _
  for _ in $(seq 150); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
