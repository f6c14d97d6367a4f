# Shared by the scripts: the project root and installing missing Debian packages.
BEMPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# What the core stage of scripts/test needs: the game's core and window with their tests, the
# formatting check and valgrind; no toolkit.
BEMPO_CORE_PACKAGES=(cmake ninja-build g++ libgtest-dev clang-format valgrind)
# What the test builds' compiler cache needs (the core, qt, sanitize, fuzz and windows stages).
BEMPO_CACHE_PACKAGES=(ccache)
# What the fuzz targets need: clang's libFuzzer and sanitizer runtimes, llvm's symbolizer.
BEMPO_FUZZ_PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev llvm)

# What building and testing need on a fresh Debian 12 machine.
BEMPO_BUILD_PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-liberation2 fonts-dejavu-core fonts-osifont)
BEMPO_TEST_PACKAGES=(libgtest-dev libbenchmark-dev libx11-dev clang-format xvfb openbox xdotool
  x11-utils imagemagick desktop-file-utils appstream groff-base man-db lintian dpkg-dev file clang
  libclang-rt-14-dev llvm valgrind weston qt6-wayland dbus dbus-x11 at-spi2-core python3-pyatspi
  orca speech-dispatcher)
# What playing needs besides the build: Qt's Wayland platform, for desktops without X11.
BEMPO_PLAY_PACKAGES=(qt6-wayland)
# What scripts/package needs besides the build: dpkg-shlibdeps (dpkg-dev) and file for CPack.
BEMPO_PACKAGE_PACKAGES=(dpkg-dev file)

# What the browser edition needs: Emscripten (its clang, binaryen and node come with it), and
# python3, which builds the page and serves it.
BEMPO_WEB_PACKAGES=(emscripten cmake ninja-build python3)
# What the WebAssembly tests need besides: GoogleTest's sources for the build, node to run them.
BEMPO_WASM_TEST_PACKAGES=(googletest nodejs)
# What the browser edition's tests need besides: node to run them, the three engines (Debian's chromium, firefox-esr,
# and WebKitGTK's WebKitWebDriver with its MiniBrowser), a private display for WebKit and real keys,
# and a real screen reader (Orca, speaking through speech-dispatcher) for tests/reader.
BEMPO_WEB_TEST_PACKAGES=(nodejs chromium firefox-esr webkit2gtk-driver xvfb openbox
  xdotool x11-utils dbus orca speech-dispatcher)

# What the Windows edition needs: mingw-w64 (the posix thread model), python3 for the window's
# generated layout and icon, the digits' typeface it ships, NSIS for the installer, and Wine
# (the wine package's launcher and wine64) to run the game here.
BEMPO_WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  python3 fonts-osifont nsis wine wine64)
# What its tests and benchmarks need besides: GoogleTest's sources for the cross build, a private
# display with a window manager for the window, and ImageMagick for its screenshots.
BEMPO_WINDOWS_TEST_PACKAGES=(googletest xvfb openbox xdotool x11-utils imagemagick)

# What scripts/release needs besides the editions' own: git for the commit's time and its source.
BEMPO_RELEASE_PACKAGES=(git python3)

# bempo_version: the project's version, as CMake's project() gives it.
bempo_version() {
  sed -n 's/^project(bempo VERSION \([0-9.]*\).*/\1/p' "$BEMPO_ROOT/CMakeLists.txt"
}

# ensure_packages PKG...: installs those not yet installed (apt-get, as root or through sudo).
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q '^install ok installed$' ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# emscripten_environment: what Debian's Emscripten needs from the environment of a build.
emscripten_environment() {
  # Debian's emcc finds its JavaScript optimiser's parser (acorn) only here.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  # Emscripten's prebuilt libraries live in its cache; where that is read-only, a new cache
  # under build/ is filled once (by one build, while another that wants it waits).
  local cache=/usr/share/emscripten/cache
  if [ -z "${EM_CACHE:-}" ] && ! [ -w "$cache" ]; then
    export EM_CACHE="$BEMPO_ROOT/build/web-emcache"
    mkdir -p "$BEMPO_ROOT/build"
    (
      flock 9
      if ! [ -d "$EM_CACHE" ]; then
        cp -r "$cache" "$EM_CACHE.part"
        mv "$EM_CACHE.part" "$EM_CACHE"
      fi
    ) 9>"$EM_CACHE.lock"
  fi
}

# build_web_site: builds the browser edition with Emscripten into build/web/site/.
build_web_site() {
  emscripten_environment
  emcmake cmake -S "$BEMPO_ROOT" -B "$BEMPO_ROOT/build/web" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DBEMPO_DESKTOP=OFF -DBEMPO_BUILD_TESTS=OFF -DBEMPO_BUILD_BENCH=OFF >/dev/null
  cmake --build "$BEMPO_ROOT/build/web" --target bempo_site -j "${BEMPO_JOBS:-$(nproc)}"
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
