#!/bin/sh
# check-imports.sh OBJDUMP PROGRAM.exe: the program starts on any Windows from the .exe alone,
# so it may import only from DLLs that every Windows has; a C++ runtime, libgcc or winpthread
# DLL means the static link failed.
set -eu
objdump=$1
program=$2

imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r')
if [ -z "$imports" ]; then
  echo "$program: no imports found (is it a Windows program?)" >&2
  exit 1
fi
bad=""
for dll in $imports; do
  case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | comdlg32.dll | shell32.dll | \
      shlwapi.dll | advapi32.dll | ole32.dll | oleaut32.dll | oleacc.dll | uxtheme.dll | \
      dwmapi.dll | winmm.dll | version.dll | imm32.dll | msimg32.dll | msvcrt.dll | ucrtbase.dll | \
      api-ms-win-crt-*.dll) ;;
    *) bad="$bad $dll" ;;
  esac
done
if [ -n "$bad" ]; then
  echo "$program imports DLLs that a plain Windows lacks:$bad" >&2
  echo "all imports: $(echo $imports)" >&2
  exit 1
fi
echo "$program imports only: $(echo $imports)"
