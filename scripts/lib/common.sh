# Shared by the scripts: the project root, the version, Emscripten's environment and what makes
# a build reproducible. What is installed, and how, is scripts/setup's alone.
BEMPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# bempo_version: the project's version, as CMake's project() gives it.
bempo_version() {
  sed -n 's/^project(bempo VERSION \([0-9.]*\).*/\1/p' "$BEMPO_ROOT/CMakeLists.txt"
}

# emscripten_environment: Emscripten's cache for a build. Its prebuilt libraries live in
# Debian's cache; where that is read-only to this user, scripts/setup has copied it under build/.
emscripten_environment() {
  if [ -z "${EM_CACHE:-}" ] && ! [ -w /usr/share/emscripten/cache ]; then
    export EM_CACHE="$BEMPO_ROOT/build/web-emcache"
  fi
}

# bempo_reproducible: what makes the artefacts the same bytes wherever and whenever they are
# built. SOURCE_DATE_EPOCH, the time that every archive entry and the Windows programs carry, is
# the last commit's time (outside a git checkout, the date of the version's entry in
# packaging/changelog) unless it is set already; new files are rw-r--r--, dates are in UTC and
# texts sort in the C locale.
bempo_reproducible() {
  if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    local top=""
    if command -v git >/dev/null; then
      top=$(git -C "$BEMPO_ROOT" rev-parse --show-toplevel 2>/dev/null) || top=""
    fi
    if [ -n "$top" ] && [ "$top" -ef "$BEMPO_ROOT" ]; then
      SOURCE_DATE_EPOCH=$(git -C "$BEMPO_ROOT" log -1 --format=%ct)
    else
      SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' "$BEMPO_ROOT/packaging/changelog" |
        head -n 1)" +%s)
    fi
  fi
  export SOURCE_DATE_EPOCH
  umask 022
  export TZ=UTC LC_ALL=C.UTF-8
}
