#!/usr/bin/env bash
# The manual page formats without a warning from groff or man, has the sections a reader
# looks for, lists the game's keys and carries the project's version.
#   check-manpage.sh PAGE VERSION
set -euo pipefail
page=$1
version=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff fails on $page:"$'\n'"$warnings"
[ -z "$warnings" ] || fail "groff warns about $page:"$'\n'"$warnings"
# As lintian formats a page.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
  fail "man fails on $page:"$'\n'"$warnings"
[ -z "$warnings" ] || fail "man warns about $page:"$'\n'"$warnings"

for section in NAME SYNOPSIS DESCRIPTION "HOW TO PLAY" KEYS OPTIONS "EXIT STATUS" "SEE ALSO"; do
  grep -qx "\.SH $section" "$page" || fail "no section $section"
done
for key in F2 F3 Ctrl+A Ctrl+P Ctrl+R Ctrl+E; do
  grep -qx "\.B $key" "$page" || fail "the key $key is not listed"
done
grep -q "^\.TH BEMPO 6 [0-9-]* \"Bempo $version\"" "$page" || fail "the title line does not name Bempo $version"
echo "$page is clean."
