#!/bin/bash
# under-xvfb.sh PROGRAM [ARG...]: runs a Windows program under Wine (scripts/lib/wine-run) on a
# private X display with openbox (scripts/lib/xvfb.sh), in a Wine prefix of its own.
#   BEMPO_WINEPREFIX  the prefix (default: wineprefix beside the program); the tests' fixtures
#                     (tests/win32/WinePrefixes.cmake) make theirs at the resolution they ask for
# Sourced, it only defines wine_desktop, which sets up the display, openbox and the prefix
# and exports DISPLAY, WINEPREFIX and BEMPO_WINE (the command that runs a program there), and
# wine_desktop_stop.
set -euo pipefail
bempo_under_xvfb_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$bempo_under_xvfb_dir/../../scripts/lib/xvfb.sh"

wine_desktop() {
  local program=$1
  export WINEPREFIX=${BEMPO_WINEPREFIX:-$(cd "$(dirname "$program")" && pwd)/wineprefix}
  BEMPO_WINE=$(cd "$bempo_under_xvfb_dir/../../scripts/lib" && pwd)/wine-run
  export BEMPO_WINE

  # openbox with a configuration of no keys: its own (Alt+F4 among them) would never reach
  # the game.
  start_desktop "$bempo_under_xvfb_dir/openbox-rc.xml"
  trap wine_desktop_stop EXIT
}

wine_desktop_stop() {
  [ -z "${BEMPO_WINE:-}" ] || "$BEMPO_WINE" --stop
  stop_desktop
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  wine_desktop "$1"
  "$BEMPO_WINE" "$@"
fi
