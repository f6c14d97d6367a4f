#!/usr/bin/env bash
# Runs a command on a private X display with a window manager, then stops both.
#   tests/qt/on-x-display.sh COMMAND [ARG...]
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
start_desktop
status=0
"$@" || status=$?
exit "$status"
