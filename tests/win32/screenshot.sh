#!/bin/bash
# screenshot.sh BEMPO.EXE [OUTPUT.png]: the Windows edition under Wine on a private display,
# pictured three title ticks into a cycle (as docs/screenshot.png is), then ended with Ctrl+E.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/under-xvfb.sh"
output=${2:-$here/../../docs/windows-screenshot.png}
wine_desktop "$1"

"$BEMPO_WINE" "$1" &
game=$!
active_name() { xdotool getactivewindow getwindowname 2>/dev/null || true; }
until_active() {
  for _ in $(seq 150); do
    [[ "$(active_name)" =~ $1 ]] && return 0
    sleep 0.1
  done
  echo "no active window like '$1'" >&2
  exit 1
}
until_active '^Information$'
xdotool key Return
until_active '^nt $'
main=$(xdotool getactivewindow)
mkdir -p "$(dirname "$output")"
import -silent -frame -window "$main" "$output"
echo "screenshot: $output"
xdotool key ctrl+e
until_active '^Information$'
xdotool key Return
sleep 1
until_active '^Information$'
xdotool key Return
wait "$game"
