#!/usr/bin/env bash
# The AppStream metainfo passes appstreamcli's validation (without the network; pedantic notes
# are fine), describes the desktop entry of the same id and lists the project's version as
# its latest release.
#   check-metainfo.sh ID.metainfo.xml VERSION
set -euo pipefail
metainfo=$1
version=$2
id=$(basename "$metainfo" .metainfo.xml)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

grep -q "<id>$id</id>" "$metainfo" || fail "the component id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the launchable is not $id.desktop"
grep -q "<binary>bempo</binary>" "$metainfo" || fail "it does not provide the binary bempo"
latest=$(grep -m 1 -o '<release version="[^"]*"' "$metainfo" | cut -d '"' -f 2)
[ "$latest" = "$version" ] || fail "the latest release is '$latest', the project is $version"
echo "$metainfo is valid."
