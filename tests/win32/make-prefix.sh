#!/bin/sh
# make-prefix.sh PREFIX DPI: a Wine prefix for the window tests at DPI pixels per inch, copied
# from BEMPO_WINE_TEMPLATE (scripts/lib/wine-run); kept for the next run once made.
set -eu
prefix=$1
dpi=$2
wine=$(cd "$(dirname "$0")/../../scripts/lib" && pwd)/wine-run
[ -f "$prefix/.bempo-dpi-$dpi" ] && exit 0
for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
  "$wine" --prefix "$prefix" --wait reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
done
touch "$prefix/.bempo-dpi-$dpi"
