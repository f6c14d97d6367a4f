#!/usr/bin/env bash
# The Windows edition's figures: the size of bempo.exe and the DLLs it imports, and, under Wine
# on a private X display with a window manager, the game beside Wine's own notepad and beside
# bench/TimerReference.cpp, a bare window whose 500 ms timer moves its title as the game's does:
#   - the time from start to the map of the main window, taken from X events;
#   - the peak resident memory (VmHWM) of the program's own process, a few seconds after that
#     map (Wine's server and services are shared by all and left out);
#   - the CPU time and voluntary context switches of all its threads while idling. Under Wine
#     every call into its server is such a switch too, so the timer reference shows what the
#     500 ms title animation alone costs, and notepad what any idle Wine window does. The same
#     reference with a menu bar (side "menu") shows what the title costs a window with one:
#     Wine repaints the menu bar with each new title, as it does the game's.
# Runs alternate, game, reference, menu, notepad, after one warm-up of each, in one Wine session
# started before. Run by hand, not by CI; other work on the machine shows in the figures:
# compare ratios.
#
#   bench/windows.sh [--game PATH.exe] [--runs N] [--settle S] [--idle S]
#
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
source "$(dirname "$0")/../scripts/lib/bench.sh"
cd "$BEMPO_ROOT"

game=""
runs=5
settle=3
idle=10

bench_options "game runs settle idle" -- "$@"

# What it needs, scripts/setup bench installs.
if [ -z "$game" ]; then
  nice -n 10 scripts/windows build
  game=build/windows-release/bempo.exe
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
run=(scripts/lib/wine-run)
# By its full path notepad runs in the process started; by its bare name Wine starts another.
notepad='C:\windows\system32\notepad.exe'
bench_round() {
  bench_measure game "$1" "$2" "${run[@]}" "$game"
  bench_measure timer "$1" "$2" "${run[@]}" "$reference"
  bench_measure menu "$1" "$2" "${run[@]}" "$reference" --menu
  bench_measure notepad "$1" "$2" "${run[@]}" "$notepad"
}

bench_series
bench_table "map_ms map_cpu_ms hwm_kib cpu_clock_ms vcsw" "game timer menu notepad" \
  "game/notepad game/timer game/menu"
