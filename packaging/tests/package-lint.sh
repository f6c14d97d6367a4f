#!/usr/bin/env bash
# Builds the Debian package in a Release tree of its own and checks it with lintian, which
# must report no error. Until the game's program exists there is no package to check: the test
# is then skipped, and it fails if qt/main.cpp exists while the build has no bempo target.
#   package-lint.sh SOURCE-DIR BUILD-DIR HAS-PROGRAM-TARGET(0|1)
set -euo pipefail
source=$1
build=$2
has_program=$3

if [ "$has_program" != 1 ]; then
  if [ -e "$source/qt/main.cpp" ]; then
    echo "FAIL: qt/main.cpp exists, but the build has no target bempo to package" >&2
    exit 1
  fi
  echo "SKIP: the game's program (target bempo) does not exist yet, so there is no package to check"
  exit 77
fi

"$source/scripts/package" "$build"
debs=("$build"/bempo_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package in $build, found: ${debs[*]}" >&2; exit 1; }
dpkg-deb --info "${debs[0]}"
dpkg-deb --contents "${debs[0]}"
lintian --fail-on error "${debs[0]}"
