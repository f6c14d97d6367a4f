# Private desktops for the real-display tests: an X server, a Wayland compositor nested in
# it, a session bus. Each start_* exports what a client needs; stop_all_desktop ends them
# all, newest first, and removes the work folder (call it from an EXIT trap).
#   source scripts/lib/desktop.sh; trap stop_all_desktop EXIT

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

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

# start_x: Xvfb on a display it picks itself, exported as DISPLAY.
start_x() {
  local started=0
  launch_xvfb "$BEMPO_DESKTOP_WORK" || started=$?
  BEMPO_DESKTOP_PIDS+=("$BEMPO_XVFB_PID")
  return $started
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

# mark_processes: every process started from here on carries a mark in its environment,
# daemons that a bus or a compositor starts included.
mark_processes() {
  BEMPO_PROCESS_MARK="BEMPO_DESKTOP_MARK=$$-$RANDOM-$RANDOM"
  export "${BEMPO_PROCESS_MARK?}"
}

# check_nothing_left: stops marking; after all started here has ended (stop_all_desktop
# first), fails, naming and ending them, if marked processes still run.
check_nothing_left() {
  export -n BEMPO_DESKTOP_MARK
  local left="" _
  for _ in $(seq 50); do
    left=$(grep -l -a -s -x -F "$BEMPO_PROCESS_MARK" --null-data /proc/[0-9]*/environ 2>/dev/null |
      sed 's|/proc/\([0-9]*\)/environ|\1|' | tr '\n' ' ' || true)
    [ -z "$left" ] && return 0
    sleep 0.1
  done
  echo "FAIL: left running:" >&2
  ps -o pid=,args= -p "$(echo $left | tr ' ' ',')" >&2 || true
  kill $left 2>/dev/null || true
  return 1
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
