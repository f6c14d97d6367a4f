#!/usr/bin/env bash
# A release is the same bytes wherever and whenever it is built. scripts/release builds it a
# second time in a fresh clone of this commit (with the same uncommitted changes, if any), three
# folders deeper, under another umask (002), time zone (Asia/Jakarta) and number of jobs, minutes
# after the first, every object compiled afresh (the first copy's trees compile through the
# compiler cache, as the test trees do; the second never takes from it); then every file of the
# two copies is compared, byte for byte. A file that differs is named, with the entries inside
# it that differ and how.
#   tests/release/reproducible.sh [RELEASE-DIR]
#   tests/release/reproducible.sh --second-only
# RELEASE-DIR is a release already built here (build/release/<version>), the first copy; without
# it, scripts/release first builds that too, under umask 022, UTC and one job. The second copy
# takes BEMPO_JOBS jobs (default: all cores). Its tree goes away when the copies match.
# --second-only builds the second copy and stops; a later check of the same tree (this commit,
# the same uncommitted changes) compares with it instead of building it again.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/common.sh"
cd "$BEMPO_ROOT"

version=$(bempo_version)
jobs=${BEMPO_JOBS:-$(nproc)}
work=build/reproducible
second_only=no
[ "${1:-}" = --second-only ] && { second_only=yes; shift; }

# What the copies are built from: this commit and the checkout's uncommitted changes.
commit=$(git rev-parse HEAD)
tree_print() {
  echo "$commit"
  git diff HEAD --binary
  git ls-files -z --others --exclude-standard | xargs -0 -r sha256sum --
}
fingerprint=$(tree_print | sha256sum | cut -d' ' -f1)
second=$BEMPO_ROOT/$work/another/place/bempo
built_second=no
if [ "$second_only" = no ] && [ -f "$work/second.built" ] &&
  [ "$(cat "$work/second.built")" = "$fingerprint" ]; then
  built_second=yes
else
  rm -rf "$work"
fi
mkdir -p "$work"
# build_copy NAME DIR UMASK TZ JOBS: scripts/release in DIR, its output in a log that is shown
# when it fails.
build_copy() {
  local log=$BEMPO_ROOT/$work/$1.log start=$SECONDS
  echo "The $1 copy: scripts/release in $2, umask $3, TZ=$4, $5 job(s)"
  if ! (cd "$2" && umask "$3" && TZ=$4 BEMPO_JOBS=$5 scripts/release) >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "FAIL: the $1 copy did not build (whole log: $log)" >&2
    exit 1
  fi
  echo "The $1 copy took $((SECONDS - start)) s"
}

if [ "$second_only" = yes ]; then
  first=
elif [ $# -ge 1 ]; then
  first=$(cd "$1" && pwd)
else
  build_copy first "$BEMPO_ROOT" 022 UTC 1
  first=$BEMPO_ROOT/build/release/$version
  [ "$jobs" -ne 1 ] || echo "Note: BEMPO_JOBS=1, so both copies are built with one job"
fi

# The first copy is of this commit (its source archive names the commit).
if [ -n "$first" ]; then
  made=$(set +o pipefail && zcat "$first/bempo-$version.tar.gz" 2>/dev/null |
    git get-tar-commit-id 2>/dev/null) || made=none
  if [ "$made" != "$commit" ]; then
    echo "FAIL: $first is the release of commit $made, this checkout is at $commit" >&2
    exit 1
  fi
fi

if [ "$built_second" = yes ]; then
  echo "The second copy: built before, of the same tree, in $second"
else
  # The second tree: this commit cloned, and the checkout's uncommitted changes copied over.
  mkdir -p "$(dirname "$second")"
  git clone -q --no-checkout "$BEMPO_ROOT" "$second"
  git -C "$second" checkout -q --detach "$commit"
  git ls-files -z --modified --others --exclude-standard | while IFS= read -r -d '' file; do
    if [ -e "$file" ] || [ -L "$file" ]; then
      cp -P -p --parents -- "$file" "$second/"
    else
      rm -f -- "$second/$file"
    fi
  done

  # Emscripten's libraries, where this checkout keeps a cache of its own, are not copied again.
  [ -z "${EM_CACHE:-}" ] && [ -d build/web-emcache ] && export EM_CACHE=$BEMPO_ROOT/build/web-emcache

  # Every object of the second copy from the compilers themselves (scripts/lib/cached-compile).
  CCACHE_DISABLE=1 build_copy second "$second" 002 Asia/Jakarta "$jobs"
  echo "$fingerprint" >"$work/second.built"
fi
again=$second/build/release/$version
if [ "$second_only" = yes ]; then
  echo "The second copy is in $again; tests/release/reproducible.sh RELEASE-DIR compares it"
  exit 0
fi

# Both copies hold the five artefacts and their sums, and the sums are right.
fail=0
wanted="SHA256SUMS bempo-$version-setup.exe bempo-$version-web.tar.gz bempo-$version-windows.zip"
wanted+=" bempo-$version.tar.gz bempo_${version}_$(dpkg --print-architecture).deb"
wanted=$(tr ' ' '\n' <<<"$wanted" | LC_ALL=C sort)
for copy in "$first" "$again"; do
  found=$(cd "$copy" && ls | LC_ALL=C sort)
  if [ "$found" != "$wanted" ]; then
    echo "FAIL: $copy holds:" $found "; a release holds:" $wanted >&2
    fail=1
  fi
  if ! (cd "$copy" && sha256sum --quiet --strict -c SHA256SUMS); then
    echo "FAIL: the checksums in $copy/SHA256SUMS do not match its files" >&2
    fail=1
  fi
done

# Every file, byte for byte.
names=$({ (cd "$first" && ls) && (cd "$again" && ls); } | LC_ALL=C sort -u)
for name in $names; do
  [ -f "$first/$name" ] && [ -f "$again/$name" ] || continue # named above
  if ! cmp -s "$first/$name" "$again/$name"; then
    echo "FAIL: $name differs between $first and $again:" >&2
    python3 tests/release/differences.py "$first/$name" "$again/$name" >&2 || true
    fail=1
  fi
done
if [ "$fail" -ne 0 ]; then
  echo "FAIL: the release is not the same bytes twice; the second tree stays in $work" >&2
  exit 1
fi
rm -rf "$work"
echo "The release is the same bytes twice: $(wc -l <"$first/SHA256SUMS") files and SHA256SUMS"
cat "$first/SHA256SUMS"
