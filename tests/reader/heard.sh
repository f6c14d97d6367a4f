#!/usr/bin/env bash
# A world of its own for a real screen reader, in which heard.py plays the game by keys and
# checks what is spoken: a private X display with a window manager, a private session bus
# (through which the accessibility bus and its registry are started), speech-dispatcher whose
# one output module writes each text it would speak to a file, and Orca with settings of its
# own. Everything started here ends with it.
#   heard.sh qt BINARY TEXTS-JSON
#   heard.sh firefox|chromium SITE-DIR TEXTS-JSON
# BEMPO_ORCA_DEBUG=FILE keeps Orca's debug log there (what it got from the browser, and when).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Orca runs once per user: a second one refuses to start when `pgrep -x orca` finds another,
# anywhere on the machine. In a process namespace of its own (root may make one) it sees only
# itself, and such worlds run side by side (sharing the lock); an Orca that sees them all
# waits for the lock alone.
orca_alone=(unshare --pid --fork --mount-proc --kill-child)
lock=(-s)
if ! "${orca_alone[@]}" true 2>/dev/null; then orca_alone=() lock=(); fi
exec 8>"${TMPDIR:-/tmp}/bempo-orca-$(id -u).lock"
flock "${lock[@]}" -w 900 8 || { echo "another screen-reader check kept Orca for 15 minutes" >&2; exit 1; }
# Qt 6.4's AT-SPI bridge holds each key until Orca has seen it, 100 ms at most, and then lets
# it go on, early, out of step with Orca: on a busy machine the world goes first where it may.
renice -n -10 -p $$ >/dev/null 2>&1 || true
source "$here/../../scripts/lib/desktop.sh"
# Orca first, and by KILL: as the first process of its namespace it outlives a TERM (and
# unshare holds TERM back while it waits), and it can be left waiting on a call into a browser
# that has ended, where it takes no signal it could answer. It has nothing to keep.
orca_pid=""
stop_world() {
  if [ -n "$orca_pid" ]; then kill -KILL "$orca_pid" 2>/dev/null || true; fi
  stop_all_desktop
}
trap stop_world EXIT
unset AT_SPI_BUS_ADDRESS SESSION_MANAGER QT_QPA_PLATFORM WAYLAND_DISPLAY SPEECHD_ADDRESS
work=$BEMPO_DESKTOP_WORK

mark_processes
start_x
openbox --sm-disable >"$work/openbox.log" 2>&1 &
BEMPO_DESKTOP_PIDS+=($!)
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  { echo "openbox did not take the display" >&2; exit 1; }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p -m 700 "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
start_session_bus
# Every toolkit talks to the accessibility bus once a screen reader runs.
export GNOME_ACCESSIBILITY=1 QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null || true

# Speech: each message to the file, one a line, as soon as it is said; the module's command
# ends at once, so speech is over when the line is written.
spoken="$work/spoken.txt"
speech="$work/speech"
mkdir -p "$speech/modules"
: >"$spoken"
cat >"$speech/speechd.conf" <<CONF
LogLevel 2
LogDir "$speech"
DefaultModule heard
AddModule "heard" "sd_generic" "heard.conf"
DefaultLanguage "en"
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
cat >"$speech/modules/heard.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\036\\\\n' \\'\$DATA\\' >>$spoken"
GenericStripPunctChars ""
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "heard"
CONF
speech-dispatcher -s -t 0 -c unix_socket -S "$speech/socket" -C "$speech" \
  >"$speech/daemon.log" 2>&1 &
BEMPO_DESKTOP_PIDS+=($!)
export SPEECHD_ADDRESS="unix_socket:$speech/socket"
wait_for test -S "$speech/socket" || { echo "speech-dispatcher did not start" >&2; cat "$speech/daemon.log" >&2; exit 1; }

# Orca with the defaults (key echo on) from a folder of its own, braille and sounds off, and
# the page's line at the focus said as it loads rather than all of it read on (the same words
# for a box open then): the read-on goes from one message to the next as the speech server
# tells each one done, and the output module here is done at once, often before Orca's speech
# client has noted the message (python3-speechd drops such an end); Orca then reads no further
# and stays reading, out of focus mode, for the rest of the game.
orca_dir="$work/orca"
mkdir -p "$orca_dir"
cat >"$orca_dir/user-settings.conf" <<CONF
{"general": {"enableKeyEcho": true, "enableBraille": false, "enableBrailleMonitor": false,
             "enableSound": false, "enableTutorialMessages": false, "sayAllOnLoad": false,
             "speechServerFactory": "speechdispatcherfactory",
             "profile": ["Default", "default"], "startingProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"]}},
 "keybindings": {}, "pronunciations": {}}
CONF
"${orca_alone[@]}" orca -u "$orca_dir" ${BEMPO_ORCA_DEBUG:+--debug-file "$BEMPO_ORCA_DEBUG"} >"$work/orca.log" 2>&1 &
BEMPO_DESKTOP_PIDS+=($!)
orca_pid=$!
if [ ${#orca_alone[@]} -gt 0 ]; then
  unshared=$!
  wait_for pgrep -P "$unshared" >/dev/null || { echo "Orca did not start" >&2; exit 1; }
  orca_pid=$(pgrep -P "$unshared")
fi
export BEMPO_SPOKEN=$spoken BEMPO_ORCA_LOG="$work/orca.log"

status=0
python3 -u "$here/heard.py" "$@" || status=$?
if [ "$status" -ne 0 ] && [ -n "${BEMPO_HEARD_KEEP:-}" ]; then cp "$spoken" "$BEMPO_HEARD_KEEP"; fi
stop_world
check_nothing_left || status=1
exit "$status"
