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
source "$(dirname "$0")/../scripts/lib/bench.sh"
cd "$BEMPO_ROOT"

build=build/bench
game=""
baseline=""
runs=7
settle=3
idle=20

bench_options "game baseline runs settle idle" -- "$@"

# Release build of what is measured (the preset bench; scripts/setup bench installs what it
# needs); other developers build here too, so gently.
nice -n 10 cmake --preset bench >/dev/null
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

bench_notice_sides="game baseline"
bench_round() {
  bench_measure game "$1" "$2" "$game"
  bench_measure baseline "$1" "$2" "$baseline"
}

echo "game:     $game"
echo "baseline: $baseline"
bench_series
bench_table "map_ms map_cpu_ms notice_ms hwm_kib cpu_ms cpu_clock_ms vcsw" "game baseline" \
  "game/baseline"
