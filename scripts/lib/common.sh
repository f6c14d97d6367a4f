# Shared by the scripts: the project root and installing missing Debian packages.
BEMPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# What building and testing need on a fresh Debian 12 machine.
BEMPO_BUILD_PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-liberation2 fonts-dejavu-core fonts-osifont)
BEMPO_TEST_PACKAGES=(libgtest-dev libbenchmark-dev libx11-dev clang-format xvfb openbox xdotool
  x11-utils imagemagick desktop-file-utils appstream groff-base man-db lintian dpkg-dev file clang
  libclang-rt-14-dev llvm valgrind weston qt6-wayland dbus dbus-x11 at-spi2-core python3-pyatspi)
# What playing needs besides the build: Qt's Wayland platform, for desktops without X11.
BEMPO_PLAY_PACKAGES=(qt6-wayland)
# What scripts/package needs besides the build: dpkg-shlibdeps (dpkg-dev) and file for CPack.
BEMPO_PACKAGE_PACKAGES=(dpkg-dev file)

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
