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

mark_processes
start_x
export XDG_RUNTIME_DIR="$BEMPO_DESKTOP_WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_session_bus
status=0
/usr/bin/python3 "$here/screen-reader.py" "$binary" || status=$?
stop_all_desktop
# The accessibility bus ends with the session bus that launched it.
check_nothing_left || status=1
exit "$status"
