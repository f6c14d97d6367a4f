#!/usr/bin/env bash
# The random walks' time a step: the Windows window's walk (tests/win32/WindowTest.cpp, under
# Wine) and the browser monkey (tests/web/monkey.test.js, in each engine named), each run with
# one seed at two lengths; the difference of the two runs' wall times over the difference of
# their steps, so that the start of Wine, of the browser and of the first page cancel out. Run
# by hand after scripts/test windows and scripts/web build; other work on the machine shows in
# the figures: compare two trees one right after the other.
#
#   bench/walks.sh [--exe PATH.exe] [--web DIR] [--seed N] [--steps "SHORT LONG"] [WALK...]
#
# WALK: windows, chromium, firefox, webkit (all four when none is named). --exe measures another
# build's win32_window_tests.exe, --web another tree's tests/web (with its node_modules) against
# this tree's site.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"
cd "$BEMPO_ROOT"

exe=build/windows/tests/win32/win32_window_tests.exe
web=tests/web
seed=1
steps="500 2500"
walks=()
while [ $# -gt 0 ]; do
  case $1 in
    --exe) exe=$2; shift 2 ;;
    --web) web=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --steps) steps=$2; shift 2 ;;
    windows | chromium | firefox | webkit) walks+=("$1"); shift ;;
    *) echo "bench/walks.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ ${#walks[@]} -gt 0 ] || walks=(windows chromium firefox webkit)
read -r short long <<<"$steps"
# (The Windows walk's program is looked for only when that walk is run.)
[[ " ${walks[*]} " != *" windows "* ]] || exe=$(realpath "$exe")
web=$(realpath "$web")
prefix="$BEMPO_ROOT/build/windows/wine/prefix-bench"

# run WALK STEPS: one walk of that length; prints its wall time in milliseconds.
run() {
  local walk=$1 count=$2 started
  started=$(date +%s%N)
  if [ "$walk" = windows ]; then
    BEMPO_WINEPREFIX=$prefix BEMPO_WALK_SEED=$seed BEMPO_WALK_STEPS=$count \
      bash tests/win32/under-xvfb.sh "$exe" RandomWalk >/dev/null 2>&1 ||
      { echo "bench/walks.sh: the Windows walk failed" >&2; exit 1; }
  else
    (cd "$web" && BEMPO_WEB_SITE="$BEMPO_ROOT/build/web/site" \
      BEMPO_WEB_TEXTS="$BEMPO_ROOT/build/web/texts.json" BEMPO_MONKEY_SEED=$seed \
      BEMPO_MONKEY_STEPS=$count node run.js "$walk" -- monkey.test.js >/dev/null 2>&1) ||
      { echo "bench/walks.sh: the monkey failed in $walk" >&2; exit 1; }
  fi
  echo $((($(date +%s%N) - started) / 1000000))
}

printf '%-9s %6s %9s %9s %10s   (seed %s)\n' walk steps short_ms long_ms ms_a_step "$seed"
for walk in "${walks[@]}"; do
  a=$(run "$walk" "$short")
  b=$(run "$walk" "$long")
  printf '%-9s %6s %9s %9s %10s\n' "$walk" "$short/$long" "$a" "$b" \
    "$(awk -v a="$a" -v b="$b" -v s="$short" -v l="$long" 'BEGIN { printf "%.2f", (b - a) / (l - s) }')"
done
