#!/usr/bin/env bash
# Runs screen-reader.py on a private X server with a private session bus, through which the
# accessibility bus is found, and checks that the bus's helpers end with it.
#   screen-reader.sh BINARY
set -euo pipefail
binary=$1
here=$(dirname "$0")
source "$here/../../scripts/lib/desktop.sh"
trap stop_all_desktop EXIT
unset QT_QPA_PLATFORM AT_SPI_BUS_ADDRESS SESSION_MANAGER
export QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0

# Every process started from here on, the accessibility bus's helpers too, carries the mark.
mark="BEMPO_SCREEN_READER=$$-$RANDOM"
export "${mark?}"
marked() {
  grep -l -a -s -x -F "$mark" --null-data /proc/[0-9]*/environ 2>/dev/null |
    sed 's|/proc/\([0-9]*\)/environ|\1|' || true
}

start_x
export XDG_RUNTIME_DIR="$BEMPO_DESKTOP_WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_session_bus
status=0
/usr/bin/python3 "$here/screen-reader.py" "$binary" || status=$?
stop_all_desktop
export -n "${mark%%=*}"  # what runs from here on is not the game's

# The accessibility bus ends with the session bus that launched it.
for _ in $(seq 50); do [ -z "$(marked)" ] && break; sleep 0.1; done
left=$(marked)
if [ -n "$left" ]; then
  echo "FAIL: left running: $(ps -o pid=,args= -p "$(tr '\n' ',' <<<"$left" | sed 's/,$//')")" >&2
  kill $left 2>/dev/null || true
  status=1
fi
exit "$status"
