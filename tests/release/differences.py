#!/usr/bin/env python3
"""What differs between two builds of one artefact: differences.py FIRST SECOND

Archives (.deb, .zip, .tar.gz, .tar.xz) are opened, and each entry that is missing on one
side or differs is named with the fields that differ (time, mode, owner, content), entries
of archives inside archives too; other files get the offset of their first differing byte.
"""
import hashlib
import io
import sys
import tarfile
import zipfile


def digest(data):
    return "sha256 " + hashlib.sha256(data).hexdigest()[:16]


def ar_entries(data):
    entries, pos = {}, 8
    while pos + 60 <= len(data):
        header = data[pos:pos + 60]
        size = int(header[48:58])
        name = header[:16].decode().strip().rstrip("/")
        entries[name] = ({"time": header[16:28].strip().decode(),
                          "owner": header[28:40].split(),
                          "mode": header[40:48].strip().decode()},
                         data[pos + 60:pos + 60 + size])
        pos += 60 + size + (size & 1)
    return entries


def tar_entries(data):
    entries = {}
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        for member in archive.getmembers():
            content = archive.extractfile(member).read() if member.isfile() else b""
            entries[member.name] = ({"time": member.mtime, "mode": oct(member.mode),
                                     "owner": (member.uid, member.gid, member.uname, member.gname),
                                     "type": member.type}, content)
    return entries


def zip_entries(data):
    entries = {}
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        for info in archive.infolist():
            entries[info.filename] = ({"time": info.date_time, "mode": hex(info.external_attr),
                                       "extra fields": info.extra.hex(),
                                       "made on": info.create_system}, archive.read(info))
    return entries


def opener(name, data):
    if data.startswith(b"!<arch>\n"):
        return ar_entries
    if name.endswith(".zip"):
        return zip_entries
    if ".tar" in name:
        return tar_entries
    return None


def compare(label, first, second):
    """Prints what differs between the two contents of label; returns how many lines it printed."""
    if first == second:
        return 0
    entries = opener(label, first)
    if entries is None:
        offset = next((i for i, (a, b) in enumerate(zip(first, second)) if a != b),
                      min(len(first), len(second)))
        print(f"  {label}: {len(first)} vs {len(second)} bytes, first difference at byte {offset}")
        return 1
    ours, theirs = entries(first), entries(second)
    lines = 0
    if list(ours) != list(theirs) and sorted(ours) == sorted(theirs):
        print(f"  {label}: the same entries in another order")
        lines += 1
    for name in sorted(set(ours) | set(theirs)):
        where = f"{label}: {name}"
        if name not in theirs or name not in ours:
            print(f"  {where}: only in the {'first' if name in ours else 'second'} copy")
            lines += 1
            continue
        (fields, content), (other_fields, other_content) = ours[name], theirs[name]
        for field in fields:
            if fields[field] != other_fields[field]:
                print(f"  {where}: {field} {fields[field]} vs {other_fields[field]}")
                lines += 1
        if content != other_content:
            inner = compare(where, content, other_content) if opener(name, content) else 0
            if not inner:
                print(f"  {where}: content {digest(content)} vs {digest(other_content)}")
                inner = 1
            lines += inner
    if not lines:
        print(f"  {label}: the same entries, packed into other bytes")
        lines = 1
    return lines


def main():
    with open(sys.argv[1], "rb") as f:
        first = f.read()
    with open(sys.argv[2], "rb") as f:
        second = f.read()
    name = sys.argv[1].rsplit("/", 1)[-1]
    compare(name, first, second)


if __name__ == "__main__":
    main()
