#!/usr/bin/env bash
# install-uninstall.sh SETUP.exe ZIP [PREFIX]: installs the game silently under Wine, for all
# users (Wine's user is an administrator) and then for the current user alone, and checks each
# time that the program folder holds the portable ZIP's files, the same bytes, and the
# uninstaller, and that the Start-menu shortcut and the entry among the installed programs are
# there; then uninstalls it the way Windows would, with the entry's quiet uninstall command, and
# checks that nothing of the game is left: no file, no shortcut, no registry key, and the
# prefix's files just as before. PREFIX (default build/windows/installer-prefix) is a Wine prefix
# of the test's own; no display is needed.
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "$0")/../../.." && pwd)"
setup=$(realpath "$1")
zip=$(realpath "$2")
prefix=$(realpath -m "${3:-$root/build/windows/installer-prefix}")
run=("$root/scripts/lib/wine-run" --prefix "$prefix")
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/zip"
python3 -m zipfile -e "$zip" "$work/zip"
shipped=("$work"/zip/*)
[ ${#shipped[@]} -eq 1 ] && [ -d "${shipped[0]}" ] || fail "$zip is not one folder"
shipped=${shipped[0]}
program=$shipped/bempo.exe

# The prefix's files (without the registry, checked apart) and the game's traces in its registry.
snapshot() {
  (cd "$prefix/drive_c" && find . -print | LC_ALL=C sort)
}
registry_traces() {
  grep -i -n 'bempo' "$prefix"/*.reg || true
}

# A prefix that an interrupted run left with the game in it is made anew.
"${run[@]}" --wait cmd /c exit 0
if [ -n "$(registry_traces)" ] || [ -n "$(snapshot | grep -i bempo)" ]; then
  echo "The prefix $prefix holds an earlier installation: making it anew"
  rm -rf "$prefix"
  "${run[@]}" --wait cmd /c exit 0
fi
user=$("${run[@]}" cmd /c 'echo %USERNAME%' | tr -d '\r')

key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Bempo'

check_mode() {
  local name=$1 switch=$2 hive=$3 folder=$4 menu=$5
  echo "== installing for $name"
  snapshot >"$work/before"

  local args=(/S)
  [ -z "$switch" ] || args+=("$switch")
  "${run[@]}" --wait "$setup" "${args[@]}" || fail "the installer ended with $?"

  local dir="$prefix/drive_c/$folder"
  [ -d "$dir" ] || fail "no folder $folder"
  diff <(cd "$shipped" && ls; echo uninstall.exe) <(cd "$dir" && ls) >&2 ||
    fail "$folder does not hold the zip's files and uninstall.exe"
  local file
  for file in "$shipped"/*; do
    cmp -s "$file" "$dir/${file##*/}" || fail "$folder/${file##*/} is not the zip's"
  done
  [ -f "$prefix/drive_c/$menu/Bempo.lnk" ] || fail "no shortcut $menu/Bempo.lnk"
  # Nothing installed anywhere else but these.
  snapshot >"$work/installed"
  local added
  added=$(LC_ALL=C comm -13 "$work/before" "$work/installed" |
    grep -v -F -e "./$folder" -e "./$menu/Bempo.lnk" || true)
  [ -z "$added" ] || echo "note: the installation also added:"$'\n'"$added"

  "${run[@]}" reg query "$hive\\$key" | tr -d '\r' >"$work/entry"
  cat "$work/entry"
  local winFolder="C:\\${folder//\//\\}"
  local want
  for want in "DisplayName REG_SZ Bempo" \
    "DisplayVersion REG_SZ 1.1" \
    "Publisher REG_SZ Bempo developers" \
    "DisplayIcon REG_SZ $winFolder\\bempo.exe,0" \
    "InstallLocation REG_SZ $winFolder" \
    "UninstallString REG_SZ \"$winFolder\\uninstall.exe\" /" \
    "QuietUninstallString REG_SZ \"$winFolder\\uninstall.exe\" /"; do
    awk '{$1=$1; print}' "$work/entry" | grep -q -i -F -- "$want" || fail "$hive entry lacks: $want"
  done
  local size
  size=$(awk '$1 == "EstimatedSize" {print $3}' "$work/entry")
  [ -n "$size" ] && [ $((size)) -ge $(($(stat -c %s "$program") / 1024)) ] ||
    fail "EstimatedSize '$size' KB is less than the program's size"

  echo "== uninstalling for $name"
  local quiet
  quiet=$(awk '$1 == "QuietUninstallString" {$1 = ""; $2 = ""; sub(/^ +/, ""); print}' \
    "$work/entry")
  local uninstaller=${quiet#\"}
  uninstaller=${uninstaller%%\"*}
  local rest=${quiet#\"$uninstaller\"}
  # shellcheck disable=SC2086 # the switches split as Windows would split them
  "${run[@]}" --wait "$uninstaller" $rest || fail "the uninstaller ended with $?"
  # The uninstaller's copy of itself and its folder under TEMP go at the next restart, as on
  # Windows: a new Wine session is that restart.
  "${run[@]}" --wait cmd /c exit 0

  ! "${run[@]}" reg query "$hive\\$key" >/dev/null 2>&1 || fail "$hive\\$key is still there"
  local traces
  traces=$(registry_traces)
  [ -z "$traces" ] || fail "the registry still names the game:"$'\n'"$traces"
  # Windows' own folder for programs of one user may stay once made, as it does on Windows.
  snapshot | grep -v -x -F "./users/$user/AppData/Local/Programs" >"$work/after" || true
  grep -v -x -F "./users/$user/AppData/Local/Programs" "$work/before" >"$work/before-kept" || true
  diff -u "$work/before-kept" "$work/after" >"$work/left" ||
    fail "the prefix's files differ from before the installation:"$'\n'"$(cat "$work/left")"
  echo "== nothing left for $name"
}

# mode, its switch, the registry root, the program's folder and the Start menu, under drive_c.
check_mode "all users" "" HKLM "Program Files/Bempo" "ProgramData/Microsoft/Windows/Start Menu/Programs"
check_mode "the current user" /CurrentUser HKCU "users/$user/AppData/Local/Programs/Bempo" \
  "users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
echo "PASS: installed and uninstalled for all users and for the current user"
