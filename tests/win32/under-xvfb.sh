#!/bin/bash
# under-xvfb.sh PROGRAM [ARG...]: runs a Windows program under Wine on a private X display
# with openbox, in a Wine prefix of its own (made once with wineboot, then kept).
#   BEMPO_WINEPREFIX  the prefix (default: wine-DPI beside the program)
#   BEMPO_WINE_DPI    its resolution in pixels per inch (default 96)
# Sourced, it only defines wine_desktop, which sets up the display, openbox and the prefix
# and exports DISPLAY, WINEPREFIX and BEMPO_WINE.
set -euo pipefail
bempo_under_xvfb_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$bempo_under_xvfb_dir/../../scripts/lib/xvfb.sh"

wine_desktop() {
  local program=$1 dpi=${BEMPO_WINE_DPI:-96} key
  export WINEPREFIX=${BEMPO_WINEPREFIX:-$(cd "$(dirname "$program")" && pwd)/wine-$dpi}
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  BEMPO_WINE=$(command -v wine64 || command -v wine)
  export BEMPO_WINE

  # openbox with a configuration of no keys: its own (Alt+F4 among them) would never reach
  # the game.
  bempo_wine_tmp=$(mktemp -d)
  bempo_openbox_pid=""
  trap wine_desktop_stop EXIT
  launch_xvfb "$bempo_wine_tmp"
  openbox --sm-disable --config-file "$bempo_under_xvfb_dir/openbox-rc.xml" \
    >"$bempo_wine_tmp/openbox.log" 2>&1 &
  bempo_openbox_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done

  mkdir -p "$(dirname "$WINEPREFIX")"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$BEMPO_WINE" wineboot -i >/dev/null 2>&1
    for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
      "$BEMPO_WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    done
    wineserver -w
  fi
}

wine_desktop_stop() {
  wineserver -k 2>/dev/null || true
  kill ${bempo_openbox_pid:-} "${BEMPO_XVFB_PID:-}" 2>/dev/null || true
  rm -rf "${bempo_wine_tmp:-}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  wine_desktop "$1"
  "$BEMPO_WINE" "$@"
fi
