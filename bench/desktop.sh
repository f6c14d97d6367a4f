#!/usr/bin/env bash
# Sets the game's window beside a plain Qt program of the same kinds of controls
# (bench/baseline) on a private X display with a window manager, and compares:
#   - the time from start to the first map of the main window, taken from X events;
#   - the peak resident memory (VmHWM) a few seconds after that map;
#   - the CPU time and voluntary context switches of all threads while idling with the
#     start-up notice open.
# Runs alternate, game then baseline, after one warm-up of each. Run by hand, not by CI;
# other builds on the machine show up in the figures, so compare ratios, not absolutes.
#
#   bench/desktop.sh [--game PATH] [--baseline PATH] [--runs N] [--settle S] [--idle S]
#
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
cd "$BEMPO_ROOT"

build=build/bench
game=""
baseline=""
runs=7
settle=3
idle=20

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
  exit "${1:-0}"
}

while [ $# -gt 0 ]; do
  case "$1" in
    --game) game="$2"; shift 2 ;;
    --baseline) baseline="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --settle) settle="$2"; shift 2 ;;
    --idle) idle="$2"; shift 2 ;;
    -h|--help) usage 0 ;;
    *) echo "unknown argument: $1" >&2; usage 2 ;;
  esac
done

ensure_packages "${BEMPO_BUILD_PACKAGES[@]}" "${BEMPO_TEST_PACKAGES[@]}"

# Release build of what is measured; other developers build here too, so gently.
nice -n 10 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBEMPO_BUILD_TESTS=OFF -DBEMPO_BUILD_BENCH=ON >/dev/null
nice -n 10 cmake --build "$build" -j 2 --target bempo_window_probe bempo_baseline
if [ -z "$game" ]; then
  nice -n 10 cmake --build "$build" -j 2 --target bempo
  game="$build/qt/bempo"
fi
[ -n "$baseline" ] || baseline="$build/bench/baseline/bempo_baseline"
probe="$build/bench/bempo_window_probe"
for program in "$game" "$baseline"; do
  [ -x "$program" ] || { echo "not an executable: $program" >&2; exit 1; }
done

work="$(mktemp -d)"
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT

# The same plain environment for both programs.
unset QT_QPA_PLATFORM SESSION_MANAGER
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# measure SIDE PROGRAM SETTLE IDLE: one run; a measured run (IDLE > 0) goes into the results.
measure() {
  local side="$1" program="$2" line
  if ! line="$("$probe" --settle "$3" --idle "$4" -- "$program" 2>>"$work/$side.log")"; then
    echo "the $side run failed:" >&2
    tail -n 20 "$work/$side.log" >&2
    exit 1
  fi
  if [ "$4" != 0 ]; then
    echo "$side $line" >>"$work/results"
    case "$line" in *"notice_ms=-1"*) echo "  warning: no start-up notice seen" >&2 ;; esac
  fi
  printf '  %-8s %s\n' "$side" "$line"
}

echo "game:     $game"
echo "baseline: $baseline"
echo "display $DISPLAY (Xvfb 1024x768x24, openbox); $runs runs each, ${settle} s settle," \
  "${idle} s idle; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "warm-up"
measure game "$game" 1 0
measure baseline "$baseline" 1 0
for run in $(seq "$runs"); do
  echo "run $run"
  measure game "$game" "$settle" "$idle"
  measure baseline "$baseline" "$settle" "$idle"
done
echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
echo

awk -v idle="$idle" -v settle="$settle" '
  function median(list, n,   sorted, i, j, t) {
    for (i = 1; i <= n; i++) sorted[i] = list[i]
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
        t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
      }
    lo = sorted[1]; hi = sorted[n]
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
  }
  {
    side = $1
    n[side]++
    for (f = 2; f <= NF; f++) {
      split($f, kv, "=")
      value = kv[2]
      if (kv[1] == "hwm_kib") value /= 1024
      values[side, kv[1], n[side]] = value
    }
  }
  END {
    split("map_ms map_cpu_ms notice_ms hwm_kib cpu_ms cpu_clock_ms vcsw", keys, " ")
    names["map_ms"] = "start to first map, ms"
    names["map_cpu_ms"] = "CPU used by the map, ms"
    names["notice_ms"] = "start to notice map, ms"
    names["hwm_kib"] = "peak RSS " settle " s after map, MiB"
    names["cpu_ms"] = "CPU in " idle " s idle, ms (stat)"
    names["cpu_clock_ms"] = "CPU in " idle " s idle, ms (clock)"
    names["vcsw"] = "voluntary switches in " idle " s"
    printf "%-34s %-26s %-26s %s\n", "figure", "game median (min-max)", \
      "baseline median (min-max)", "game/baseline"
    for (k = 1; k <= 7; k++) {
      key = keys[k]
      line = sprintf("%-34s", names[key])
      for (s = 1; s <= 2; s++) {
        side = s == 1 ? "game" : "baseline"
        for (i = 1; i <= n[side]; i++) list[i] = values[side, key, i]
        m[side] = median(list, n[side])
        line = line sprintf(" %-26s", sprintf("%.1f (%.1f-%.1f)", m[side], lo, hi))
      }
      ratio = m["baseline"] > 0 ? sprintf("%.2f", m["game"] / m["baseline"]) : "n/a"
      print line " " ratio
    }
    print "(stat counts whole clock ticks of 10 ms; clock is the process CPU clock)"
  }' "$work/results"
