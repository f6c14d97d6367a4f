#!/usr/bin/env bash
# Installs the build into a temporary root (prefix /usr, as the package does) and checks that
# every file is where it belongs, with nothing missing and nothing extra, and usable there.
#   check-install.sh BUILD-DIR APP-ID WITH-PROGRAM(0|1)
set -euo pipefail
build=$1
id=$2
with_program=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
cd "$root"

expected=(
  ./usr/share/applications/"$id".desktop
  ./usr/share/doc/bempo/changelog.gz
  ./usr/share/doc/bempo/copyright
  ./usr/share/icons/hicolor/128x128/apps/"$id".png
  ./usr/share/icons/hicolor/256x256/apps/"$id".png
  ./usr/share/icons/hicolor/32x32/apps/"$id".png
  ./usr/share/icons/hicolor/64x64/apps/"$id".png
  ./usr/share/man/man6/bempo.6.gz
  ./usr/share/metainfo/"$id".metainfo.xml
)
[ "$with_program" = 1 ] && expected+=(./usr/games/bempo)
installed=$(find . ! -type d | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$installed" = "$wanted" ] ||
  fail "the installed files differ from the expected ones (< installed, > expected):"$'\n'"$(diff <(echo "$installed") <(echo "$wanted") || true)"

# Directories 755, files 644, the program 755: the same for every user and umask.
wrong=$(find . -mindepth 1 -type d ! -perm 755)
[ -z "$wrong" ] || fail "directories not rwxr-xr-x:"$'\n'"$wrong"
wrong=$(find . -type f ! -path ./usr/games/bempo ! -perm 644)
[ -z "$wrong" ] || fail "files not rw-r--r--:"$'\n'"$wrong"

for size in 32 64 128 256; do
  png=./usr/share/icons/hicolor/${size}x$size/apps/$id.png
  [ "$(identify -format '%w %h' "$png")" = "$size $size" ] || fail "$png is not ${size}x$size"
done
gzip -t ./usr/share/man/man6/bempo.6.gz ./usr/share/doc/bempo/changelog.gz
page=$(MANWIDTH=80 man -l ./usr/share/man/man6/bempo.6.gz 2>&1) || fail "man cannot read the installed page"
grep -q "HOW TO PLAY" <<<"$page" || fail "the installed manual page does not read:"$'\n'"$page"
grep -qx "Icon=$id" ./usr/share/applications/"$id".desktop || fail "the desktop entry does not name its icon $id"

if [ "$with_program" = 1 ]; then
  program=./usr/games/bempo
  [ -x "$program" ] && [ "$(stat -c %a "$program")" = 755 ] || fail "$program is not rwxr-xr-x"
  libraries=$(ldd "$program") || fail "ldd cannot read $program"
  ! grep -q "not found" <<<"$libraries" || fail "$program misses libraries:"$'\n'"$libraries"
  # The installed game starts, shows its window, and its exit command ends it with 0.
  shot=$(mktemp --suffix=.png)
  "$(dirname "$0")/../../scripts/screenshot" "$program" "$shot" >/dev/null ||
    fail "the installed $program did not start and end as it should"
  rm -f "$shot"
fi
echo "Installed $(wc -l <<<"$installed") files where they belong."
