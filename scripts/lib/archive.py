#!/usr/bin/env python3
"""Packs a folder into a .zip or a .tar.gz that is the same bytes wherever and whenever it is made.

    archive.py [--name TOP] OUTPUT DIR [PATH...]

The entries are TOP/<path> (TOP is DIR's own name unless given), folders before what they hold,
in the order of their names. Each carries the time SOURCE_DATE_EPOCH (unset: the newest of the
files), no owner, and the mode rwxr-xr-x for folders and for files their owner may run,
rw-r--r-- for the others, whatever the umask left on the disk. The zip's times are in UTC.
Without PATHs the whole of DIR is packed; a PATH (relative to DIR) that is a folder brings
everything under it. The format follows OUTPUT's name.
"""
import argparse
import gzip
import os
import stat
import sys
import tarfile
import time
import zipfile


def collect(base, paths):
    """The folders and the files to pack, as paths relative to base."""
    folders, files = set(), set()
    for path in paths or ["."]:
        full = os.path.join(base, path)
        if os.path.isdir(full):
            for top, subfolders, names in os.walk(full):
                for name in subfolders:
                    folders.add(os.path.relpath(os.path.join(top, name), base))
                for name in names:
                    files.add(os.path.relpath(os.path.join(top, name), base))
        elif os.path.isfile(full):
            files.add(os.path.normpath(path))
        else:
            sys.exit(f"archive.py: {full}: no such file or folder")
    for path in list(files) + list(folders):
        parent = os.path.dirname(path)
        while parent:
            folders.add(parent)
            parent = os.path.dirname(parent)
    folders.discard(".")
    return folders, files


def entries(base, top, folders, files):
    """(name, path on disk or None for a folder, mode), in the archive's order."""
    found = [(top + "/", None, 0o755)]
    for folder in folders:
        found.append((f"{top}/{folder.replace(os.sep, '/')}/", None, 0o755))
    for file in files:
        path = os.path.join(base, file)
        mode = 0o755 if os.stat(path).st_mode & stat.S_IXUSR else 0o644
        found.append((f"{top}/{file.replace(os.sep, '/')}", path, mode))
    return sorted(found)


def write_zip(output, items, epoch):
    # A zip's times are local dates from 1980 on; these are UTC.
    when = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(output, "w") as archive:
        for name, path, mode in items:
            info = zipfile.ZipInfo(name, date_time=when)
            info.create_system = 3  # Unix, so that the modes below are read
            if path is None:
                info.external_attr = (stat.S_IFDIR | mode) << 16 | 0x10
                archive.writestr(info, b"")
            else:
                info.external_attr = (stat.S_IFREG | mode) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as f:
                    archive.writestr(info, f.read(), compresslevel=9)


def write_tar_gz(output, items, epoch):
    with open(output, "wb") as raw, \
            gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0,
                          compresslevel=9) as packed, \
            tarfile.open(fileobj=packed, mode="w", format=tarfile.GNU_FORMAT) as archive:
        for name, path, mode in items:
            info = tarfile.TarInfo(name.rstrip("/"))
            info.mtime, info.mode = epoch, mode
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            if path is None:
                info.type = tarfile.DIRTYPE
                archive.addfile(info)
            else:
                info.size = os.path.getsize(path)
                with open(path, "rb") as f:
                    archive.addfile(info, f)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--name", help="the folder the entries are in (default: DIR's name)")
    parser.add_argument("output")
    parser.add_argument("dir")
    parser.add_argument("paths", nargs="*")
    args = parser.parse_args()

    if args.output.endswith(".zip"):
        write = write_zip
    elif args.output.endswith(".tar.gz"):
        write = write_tar_gz
    else:
        sys.exit(f"archive.py: {args.output}: a .zip or a .tar.gz, please")
    base = os.path.abspath(args.dir)
    folders, files = collect(base, args.paths)
    top = args.name or os.path.basename(base)
    items = entries(base, top, folders, files)
    if "SOURCE_DATE_EPOCH" in os.environ and os.environ["SOURCE_DATE_EPOCH"]:
        epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    else:
        epoch = max((int(os.stat(path).st_mtime) for _, path, _ in items if path), default=0)

    # Written aside and moved in place, so that a failed run leaves no half archive.
    partial = args.output + ".part"
    try:
        write(partial, items, epoch)
        os.replace(partial, args.output)
    finally:
        if os.path.exists(partial):
            os.remove(partial)


if __name__ == "__main__":
    main()
