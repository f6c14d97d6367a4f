# start_desktop: a private X display with a window manager (so windows get activated),
# exported as DISPLAY and stopped when the calling script exits.
start_desktop() {
  local display
  for display in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
  done
  Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  BEMPO_XVFB_PID=$!
  export DISPLAY=":$display"
  local tries=0
  until xdpyinfo >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || { echo "Xvfb did not start" >&2; return 1; }
    sleep 0.1
  done
  openbox >/dev/null 2>&1 &
  BEMPO_WM_PID=$!
  trap stop_desktop EXIT
  sleep 0.5
}

stop_desktop() {
  kill "${BEMPO_WM_PID:-}" "${BEMPO_XVFB_PID:-}" 2>/dev/null || true
  wait "${BEMPO_WM_PID:-}" "${BEMPO_XVFB_PID:-}" 2>/dev/null || true
}

# wait_window NAME-REGEX [SECONDS]: prints the id of the first visible window so named.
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
