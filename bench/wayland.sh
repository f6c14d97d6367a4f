#!/usr/bin/env bash
# The same game binary as a native Wayland client (weston nested in Xvfb) and on X11 (the
# same Xvfb, no window manager), run after run, alternating:
#   - first frame, ms: from the start to the first frame of the main window on the screen
#     (Wayland: the first commit of a buffer, from WAYLAND_DEBUG's time stamps; X11: the
#     window seen mapped, polled every 10 ms);
#   - peak RSS, MiB: VmHWM a settle time after that frame, the start-up notice open.
# WAYLAND_DEBUG costs the Wayland side its printing; compare medians, on a quiet machine.
#
#   bench/wayland.sh [--game PATH] [--runs N] [--settle S]
#
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"
source "$BEMPO_ROOT/scripts/lib/desktop.sh"
trap stop_all_desktop EXIT
cd "$BEMPO_ROOT"

game=""
runs=7
settle=3
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --settle) settle="$2"; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done

# What it needs, scripts/setup bench installs.
if [ -z "$game" ]; then
  build=build/bench
  nice -n 10 cmake --preset bench >/dev/null
  nice -n 10 cmake --build "$build" -j 2 --target bempo
  game="$build/qt/bempo"
fi
[ -x "$game" ] || { echo "not an executable: $game" >&2; exit 1; }

start_x
start_weston
unset QT_QPA_PLATFORM XDG_SESSION_TYPE SESSION_MANAGER
work=$BEMPO_DESKTOP_WORK

# The time of day in ms as WAYLAND_DEBUG stamps it: microseconds, cut to 32 bits.
stamp_ms() { echo "$(( ($(date +%s%6N) % 4294967296) / 1000 ))"; }
hwm_mib() { awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# run_once PLATFORM: prints "first_ms hwm_mib" for one run.
run_once() {
  local log="$work/run.log" pid start first="" _
  : >"$log"
  start=$(stamp_ms)
  if [ "$1" = wayland ]; then
    env -u DISPLAY WAYLAND_DEBUG=1 "$game" 2>"$log" &
    pid=$!
    for _ in $(seq 1000); do
      first=$(awk '/wl_surface@[0-9]+\.attach\(wl_buffer/ { attached = 1 }
        attached && /wl_surface@[0-9]+\.commit\(\)/ { gsub(/[][]/, "", $1); print int($1); exit }' "$log")
      [ -n "$first" ] && break
      sleep 0.01
    done
  else
    QT_QPA_PLATFORM=xcb "$game" 2>"$log" &
    pid=$!
    for _ in $(seq 1000); do
      if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
        first=$(stamp_ms)
        break
      fi
      sleep 0.01
    done
  fi
  sleep "$settle"
  local hwm
  hwm=$(hwm_mib "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$first" ] || { echo "no first frame on $1" >&2; return 1; }
  echo "$(( (first - start + 4294967) % 4294967 )) $hwm"
}

echo "game: $game; $runs runs each, settle ${settle} s; load $(cut -d' ' -f1-3 /proc/loadavg)"
run_once wayland >/dev/null
run_once xcb >/dev/null
for run in $(seq "$runs"); do
  for platform in wayland xcb; do
    line=$(run_once "$platform")
    echo "$platform $line" >>"$work/results"
    echo "  run $run $platform: first frame ${line% *} ms, peak RSS ${line#* } MiB"
  done
done
awk '
  function median(side, key,   n, i, j, t, v) {
    n = count[side]
    for (i = 1; i <= n; i++) v[i] = value[side, key, i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  { n = ++count[$1]; value[$1, 1, n] = $2; value[$1, 2, n] = $3 }
  END {
    printf "%-22s %10s %10s %8s\n", "median", "Wayland", "X11", "ratio"
    printf "%-22s %10.0f %10.0f %8.2f\n", "first frame, ms", median("wayland", 1), median("xcb", 1), median("wayland", 1) / median("xcb", 1)
    printf "%-22s %10.1f %10.1f %8.2f\n", "peak RSS, MiB", median("wayland", 2), median("xcb", 2), median("wayland", 2) / median("xcb", 2)
  }' "$work/results"
