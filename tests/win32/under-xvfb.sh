#!/bin/bash
# under-xvfb.sh PROGRAM [ARG...]: runs a Windows program under Wine (scripts/lib/wine-run) on a
# private X display with openbox (scripts/lib/xvfb.sh), in a Wine prefix of its own at the
# resolution asked for (made on first use, then kept).
#   BEMPO_WINEPREFIX  the prefix (default: wine-DPI beside the program)
#   BEMPO_WINE_DPI    its resolution in pixels per inch (default 96)
# Sourced, it only defines wine_desktop, which sets up the display, openbox and the prefix
# and exports DISPLAY, WINEPREFIX and BEMPO_WINE (the command that runs a program there), and
# wine_desktop_stop.
set -euo pipefail
bempo_under_xvfb_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$bempo_under_xvfb_dir/../../scripts/lib/xvfb.sh"

wine_desktop() {
  local program=$1 dpi=${BEMPO_WINE_DPI:-96} key
  export WINEPREFIX=${BEMPO_WINEPREFIX:-$(cd "$(dirname "$program")" && pwd)/wine-$dpi}
  BEMPO_WINE=$(cd "$bempo_under_xvfb_dir/../../scripts/lib" && pwd)/wine-run
  export BEMPO_WINE

  # openbox with a configuration of no keys: its own (Alt+F4 among them) would never reach
  # the game.
  start_desktop "$bempo_under_xvfb_dir/openbox-rc.xml"
  trap wine_desktop_stop EXIT

  mkdir -p "$(dirname "$WINEPREFIX")"
  if [ ! -f "$WINEPREFIX/.bempo-dpi-$dpi" ]; then
    for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
      "$BEMPO_WINE" --wait reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    done
    touch "$WINEPREFIX/.bempo-dpi-$dpi"
  fi
}

wine_desktop_stop() {
  [ -z "${BEMPO_WINE:-}" ] || "$BEMPO_WINE" --stop
  stop_desktop
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  wine_desktop "$1"
  "$BEMPO_WINE" "$@"
fi
