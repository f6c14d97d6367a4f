#!/usr/bin/env bash
# The Windows edition's figures: the size of bempo.exe and the DLLs it imports, and, under Wine
# on a private X display with a window manager, the game beside Wine's own notepad and beside
# bench/TimerReference.cpp, a bare window whose 500 ms timer moves its title as the game's does:
#   - the time from start to the map of the main window, taken from X events;
#   - the peak resident memory (VmHWM) of the program's own process, a few seconds after that
#     map (Wine's server and services are shared by all and left out);
#   - the CPU time and voluntary context switches of all its threads while idling. Under Wine
#     every call into its server is such a switch too, so the timer reference shows what the
#     500 ms title animation alone costs, and notepad what any idle Wine window does.
# Runs alternate, game, reference, notepad, after one warm-up of each, in one Wine session
# started before. Run by hand, not by CI; other work on the machine shows in the figures:
# compare ratios.
#
#   bench/windows.sh [--game PATH.exe] [--runs N] [--settle S] [--idle S]
#
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
cd "$BEMPO_ROOT"

game=""
runs=5
settle=3
idle=10

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
  exit "${1:-0}"
}

while [ $# -gt 0 ]; do
  case "$1" in
    --game) game="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --settle) settle="$2"; shift 2 ;;
    --idle) idle="$2"; shift 2 ;;
    -h|--help) usage 0 ;;
    *) echo "unknown argument: $1" >&2; usage 2 ;;
  esac
done

ensure_packages "${BEMPO_WINDOWS_PACKAGES[@]}" "${BEMPO_WINDOWS_TEST_PACKAGES[@]}" g++ libx11-dev
if [ -z "$game" ]; then
  nice -n 10 scripts/windows build
  game=build/windows/bempo.exe
fi
[ -f "$game" ] || { echo "no such program: $game" >&2; exit 1; }
game=$(realpath "$game")

# The probe of bench/desktop.sh, built on its own: the desktop build needs Qt.
bench=build/bench-windows
mkdir -p "$bench"
probe="$bench/bempo_window_probe"
if ! [ "$probe" -nt bench/WindowProbe.cpp ]; then
  nice -n 10 g++ -O2 -std=c++20 bench/WindowProbe.cpp -lX11 -o "$probe"
fi

reference="$bench/timer_reference.exe"
if ! [ "$reference" -nt bench/TimerReference.cpp ]; then
  nice -n 10 x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -s -static -municode -mwindows \
    bench/TimerReference.cpp -o "$reference"
fi

echo "== $game"
size=$(stat -c %s "$game")
echo "size: $size bytes ($((size / 1024)) KiB; at most 512 KiB wanted)"
objdump=$(command -v x86_64-w64-mingw32-objdump)
echo "imports: $(sh packaging/windows/tests/check-imports.sh "$objdump" "$game" |
  sed 's/.* imports only: //')"
echo

work=$(mktemp -d)
start_desktop
export WINEPREFIX="$BEMPO_ROOT/$bench/wineprefix"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  stop_desktop
  rm -rf "$work"
}
trap cleanup EXIT
# One Wine session for all runs: its server and services start once, before any measurement.
scripts/lib/wine-run --wait cmd /c exit 0
"$wineserver" -p
scripts/lib/wine-run cmd /c exit 0
# By its full path notepad runs in the process started; by its bare name Wine starts another.
run=(scripts/lib/wine-run)

measure() {
  local side="$1" line
  shift
  if ! line="$("$probe" --settle "$settle_now" --idle "$idle_now" -- "${run[@]}" "$@" \
    2>>"$work/$side.log")"; then
    echo "the $side run failed:" >&2
    tail -n 20 "$work/$side.log" >&2
    exit 1
  fi
  [ "$idle_now" = 0 ] || echo "$side $line" >>"$work/results"
  printf '  %-8s %s\n' "$side" "$line"
}

echo "display $DISPLAY (Xvfb 1024x768x24, openbox); $runs runs each, ${settle} s settle," \
  "${idle} s idle; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "warm-up"
settle_now=1 idle_now=0
measure game "$game"
measure timer "$reference"
measure notepad 'C:\windows\system32\notepad.exe'
settle_now=$settle idle_now=$idle
for i in $(seq "$runs"); do
  echo "run $i"
  measure game "$game"
  measure timer "$reference"
  measure notepad 'C:\windows\system32\notepad.exe'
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
  function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "n/a" }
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
    split("map_ms map_cpu_ms hwm_kib cpu_clock_ms vcsw", keys, " ")
    split("game timer notepad", sides, " ")
    names["map_ms"] = "start to main window map, ms"
    names["map_cpu_ms"] = "CPU used by the map, ms"
    names["hwm_kib"] = "peak RSS " settle " s after map, MiB"
    names["cpu_clock_ms"] = "CPU in " idle " s idle, ms"
    names["vcsw"] = "voluntary switches in " idle " s"
    printf "%-32s %-22s %-22s %-22s %-7s %s\n", "figure (median, min-max)", "game", \
      "timer reference", "notepad", "/notepad", "/timer"
    for (k = 1; k <= 5; k++) {
      key = keys[k]
      line = sprintf("%-32s", names[key])
      for (s = 1; s <= 3; s++) {
        side = sides[s]
        for (i = 1; i <= n[side]; i++) list[i] = values[side, key, i]
        m[side] = median(list, n[side])
        line = line sprintf(" %-22s", sprintf("%.1f (%.1f-%.1f)", m[side], lo, hi))
      }
      print line sprintf(" %-7s %s", ratio(m["game"], m["notepad"]), ratio(m["game"], m["timer"]))
    }
  }' "$work/results"
