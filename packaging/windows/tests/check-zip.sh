#!/usr/bin/env bash
# check-zip.sh ZIP PROGRAM.exe: the portable zip holds one folder with the game (the very
# PROGRAM), the project's licence, and for each typeface it ships that typeface's licence; nothing
# else.
set -euo pipefail
python3 - "$1" "$2" <<'PY'
import sys, zipfile

archive, program = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(archive) as z:
    bad = z.testzip()
    if bad:
        sys.exit(f"{archive}: {bad} is damaged")
    names = [i.filename for i in z.infolist() if not i.is_dir()]
    folders = {n.split("/")[0] for n in names}
    if len(folders) != 1 or any(n.count("/") != 1 for n in names):
        sys.exit(f"{archive}: not one folder of files: {names}")
    folder = folders.pop()
    files = {n.split("/", 1)[1] for n in names}
    with open(program, "rb") as f:
        if z.read(f"{folder}/bempo.exe") != f.read():
            sys.exit(f"{archive}: bempo.exe is not {program}")
    fonts = {f for f in files if f.lower().endswith((".ttf", ".otf"))}
    wanted = {"bempo.exe", "LICENSE.txt"} | fonts
    wanted |= {f.rsplit(".", 1)[0] + "-LICENSE.txt" for f in fonts}
    if files != wanted:
        sys.exit(f"{archive}: holds {sorted(files)}, wants {sorted(wanted)}")
    if b"Permission is hereby granted" not in z.read(f"{folder}/LICENSE.txt"):
        sys.exit(f"{archive}: LICENSE.txt is not the project's licence")
    print(f"{archive}: {folder}/ holds {', '.join(sorted(files))}")
PY
