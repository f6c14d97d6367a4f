#!/usr/bin/env bash
# finish-page.sh SETUP.exe [PREFIX]: runs the installer on screen under Wine (a private display),
# for the current user, through its pages with Enter as a player would, and leaves its Finish
# page with "Run" ticked; the game must then run, and not as the installer's child: it is
# started through the user's shell, so it never gets the rights of an installer raised to install
# for all users. PREFIX (default build/windows/finish-prefix) is made anew for the run.
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "$0")/../../.." && pwd)"
setup=$(realpath "$1")
export BEMPO_WINEPREFIX
BEMPO_WINEPREFIX=$(realpath -m "${2:-$root/build/windows/finish-prefix}")
rm -rf "$BEMPO_WINEPREFIX"
source "$root/tests/win32/under-xvfb.sh"
wine_desktop "$setup"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The prefix's processes as "name parent id" lines.
processes() {
  "$BEMPO_WINE" wmic process get Name,ParentProcessId,ProcessId 2>/dev/null |
    iconv -f UTF-16 -t UTF-8 | tr -d '\r' | awk 'NR > 1 && NF == 3 {print tolower($1), $2, $3}'
}
process_id() { processes | awk -v name="$1" '$1 == name {print $3; exit}'; }

"$BEMPO_WINE" "$setup" /CurrentUser &
installer=""
for _ in $(seq 300); do
  installer=$(process_id "${setup##*/}" | tr '[:upper:]' '[:lower:]')
  [ -n "$installer" ] && break
  sleep 0.2
done
[ -n "$installer" ] || fail "the installer does not run"
echo "installer: process $installer"

# Enter on each page: the licence, the folder (Install), then Finish once the files are in.
game=""
for _ in $(seq 30); do
  window=$(xdotool search --onlyvisible --name '^Bempo' 2>/dev/null | head -1 || true)
  if [ -n "$window" ]; then
    xdotool windowactivate "$window" 2>/dev/null || true
    xdotool key --delay 100 Return
  fi
  sleep 2
  game=$(process_id bempo.exe)
  [ -n "$game" ] && break
done
[ -n "$game" ] || fail "the game did not start from the Finish page"
processes >"$BEMPO_WINEPREFIX/processes.txt"
cat "$BEMPO_WINEPREFIX/processes.txt"
parent=$(awk '$1 == "bempo.exe" {print $2; exit}' "$BEMPO_WINEPREFIX/processes.txt")
[ "$parent" != "$installer" ] || fail "the game is the installer's child (process $installer)"
parentName=$(awk -v id="$parent" '$3 == id {print $1; exit}' "$BEMPO_WINEPREFIX/processes.txt")
case "$parentName" in
  "" | explorer.exe) ;;
  *) fail "the game was started by $parentName, not the user's shell" ;;
esac
echo "PASS: the Finish page started the game through the shell (parent ${parentName:-gone}, process $parent), not as the installer's child"
