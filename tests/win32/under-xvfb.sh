#!/bin/bash
# under-xvfb.sh PROGRAM [ARG...]: runs a Windows program under Wine on a private X display
# with openbox, in a Wine prefix of its own under the build directory (made once, then kept).
#   BEMPO_WINE_DPI  the prefix's resolution in pixels per inch (default 96).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/lib/xvfb.sh"

program=$1
shift
dpi=${BEMPO_WINE_DPI:-96}
export WINEPREFIX=${BEMPO_WINEPREFIX:-$(cd "$(dirname "$program")" && pwd)/wine-$dpi}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
wine=$(command -v wine64 || command -v wine)

# openbox with a configuration of no keys: its own (Alt+F4 among them) would never reach
# the game.
dir=$(mktemp -d)
openbox_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  kill $openbox_pid "${BEMPO_XVFB_PID:-}" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
launch_xvfb "$dir"
openbox --sm-disable --config-file "$here/openbox-rc.xml" >"$dir/openbox.log" 2>&1 &
openbox_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

mkdir -p "$(dirname "$WINEPREFIX")"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot -i >/dev/null 2>&1
  for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    "$wine" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  done
  wineserver -w
fi
"$wine" "$program" "$@"
