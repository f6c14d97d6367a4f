#!/usr/bin/env python3
"""Builds the static site: the window's HTML from the desktop's layout file with every style sheet
and the game's code (Emscripten's script and the WebAssembly module) inlined, the game's icon
from its XPM drawing, and the service worker's list of the site's files."""

import argparse
import hashlib
import html
import json
import re
import shutil
import struct
import sys
import zlib
from pathlib import Path

# The shared reader, imported without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scripts" / "lib"))
from bempo_resources import (alignment, client_of, in_tab_order, prop, read_layout,  # noqa: E402
                             tab_order as layout_tab_order, xpm_pixels)

# What the layout file leaves to the page's markup, by the kind of each control: the label
# across the top of the window is its heading; a label showing a number is a result, which the
# page names with its caption (the record's accessible name) and which is not live itself; a
# list takes the focus as a list box (which a screen reader leaves browse mode for), and its
# lines, its options, take it in turn from the keys; an edit box is named by the label just above it and is left alone by
# the browser's helpers.
EDIT_ATTRIBUTES = {"autocomplete": "off", "spellcheck": "false", "autocapitalize": "characters"}
ICON_SIZES = (32, 192, 512)


def attributes(pairs):
    return "".join(f' {k}="{html.escape(v)}"' if v is not None else f" {k}"
                   for k, v in pairs.items())


def element(widget, tab_order):
    cls, name = widget.get("class"), widget.get("name")
    x, y, w, h = prop(widget, "geometry")
    attrs = {"id": name, "style": f"left:{x}px;top:{y}px;width:{w}px;height:{h}px"}
    classes = []
    if prop(widget, "visible") == "false":
        attrs["hidden"] = None
    if prop(widget, "enabled") == "false":
        attrs["disabled"] = None
    align = alignment(widget)
    classes += [flag for flag in ("centre", "top", "middle") if flag in align]
    if prop(widget, "frameShadow") == "QFrame::Sunken":
        classes.append("sunken")
    if prop(widget, "toolTip"):
        attrs["title"] = prop(widget, "toolTip")
    if cls == "QListWidget":
        attrs.update({"role": "listbox", "tabindex": "0"})
    if cls == "QLineEdit":
        attrs.update(EDIT_ATTRIBUTES)
        if name in LABELS:
            attrs["aria-labelledby"] = LABELS[name]
    result = cls == "QLabel" and (prop(widget, "text") or "").isdigit()
    if result:
        attrs["aria-live"] = "off"
    if classes:
        attrs["class"] = " ".join(classes)
    text = html.escape(prop(widget, "text") or "")
    children = widget.findall("widget")

    if cls == "QRadioButton":
        group = name.rstrip("0123456789")
        value = name[len(group):]
        del attrs["id"]
        attrs["class"] = "radio"
        inner = {"type": "radio", "id": name, "name": group.removesuffix("Item"), "value": value}
        if prop(widget, "checked") == "true":
            inner["checked"] = None
        return f'<label{attributes(attrs)}><input{attributes(inner)}>{text}</label>'
    if cls == "QGroupBox":
        title = html.escape(prop(widget, "title"))
        body = "".join(element(child, tab_order) for child in in_tab_order(children, tab_order))
        group = f"<fieldset{attributes(attrs)}><legend>{title}</legend>{body}</fieldset>"
        # A group of choices sits in a toolbar (which draws nothing, page.css): a screen reader
        # takes its keys there, so that Down and Up choose, rather than reading on in the page.
        if any(child.get("class") == "QRadioButton" for child in children):
            group = f'<div role="toolbar">{group}</div>'
        return group
    if cls == "QPushButton":
        return f'<button type="button"{attributes(attrs)}>{text}</button>'
    if cls == "QLineEdit":
        attrs.update({"type": "text", "value": prop(widget, "text"),
                      "maxlength": prop(widget, "maxLength") or "32767"})
        return f"<input{attributes(attrs)}>"
    if cls == "QListWidget":
        return f"<ul{attributes(attrs)}></ul>"
    if cls == "QLabel":
        tag = "h1" if widget is HEADING else "output" if result else "div"
        return f"<{tag}{attributes(attrs)}>{text}</{tag}>"
    # A panel: a frame holding other controls.
    body = "".join(element(child, tab_order) for child in in_tab_order(children, tab_order))
    return f"<div{attributes(attrs)}>{body}</div>"


# The edit boxes' labels by the edit box's name, and the window's heading: found in the layout.
LABELS = {}
HEADING = None


def label_above(edit, siblings):
    """The label whose bottom is nearest above the edit box, overlapping it sideways."""
    x, y, w, _ = prop(edit, "geometry")
    best = None
    for label in siblings:
        if label.get("class") != "QLabel":
            continue
        lx, ly, lw, lh = prop(label, "geometry")
        if ly + lh <= y and lx < x + w and x < lx + lw and (best is None or ly + lh > best[0]):
            best = (ly + lh, label.get("name"))
    return best and best[1]


def window_html(layout):
    global HEADING
    root = read_layout(layout)
    client = client_of(root)
    tab_order = layout_tab_order(root)
    for parent in client.iter("widget"):
        children = parent.findall("widget")
        for child in children:
            if child.get("class") == "QLineEdit" and label_above(child, children):
                LABELS[child.get("name")] = label_above(child, children)
    top = client.find("widget")
    if top is not None and top.get("class") == "QLabel" and prop(top, "geometry")[1] == 0:
        HEADING = top
    _, _, width, height = prop(client, "geometry")
    body = "".join(element(child, tab_order) for child in client.findall("widget"))
    # The layout holds the window's client area; the window is named without "Client".
    window = client.get("name").removesuffix("Client")
    return body, window, width, height


def minified_css(css):
    """The style sheet without its comments and the blanks between its parts."""
    css = re.sub(r"/\*.*?\*/", "", css, flags=re.S)
    css = re.sub(r"\s+", " ", css)
    css = re.sub(r" ?([{};,>]) ?", r"\1", css)
    return css.replace(";}", "}").strip()


# The bytes that cannot stand as themselves in a JavaScript string inside an HTML script element:
# a line break, the quote, the backslash, and "<", which could end the element or open a comment;
# NUL, which the HTML parser would change, is escaped below. The other control characters pass
# through both parsers as they are. Bytes from 0x7F are escaped too, so the page is ASCII and
# reads the same whatever character set a server claims for it.
STRING_ESCAPES = {0x0A: "\\n", 0x0D: "\\r", 0x22: '\\"', 0x3C: "\\x3c", 0x5C: "\\\\"}


def byte_string(data):
    """The bytes as a double-quoted JavaScript string, one character (U+0000 to U+00FF) a byte."""
    out = []
    for i, byte in enumerate(data):
        if byte == 0:
            # \0 before a digit would read as an octal escape.
            out.append("\\x00" if data[i + 1:i + 2].isdigit() else "\\0")
        elif byte in STRING_ESCAPES:
            out.append(STRING_ESCAPES[byte])
        elif byte >= 0x7F:
            out.append(f"\\x{byte:02x}")
        else:
            out.append(chr(byte))
    return '"' + "".join(out) + '"'


def inline_code(script, wasm, slot):
    """Emscripten's script with the module's bytes in its one slot, ready for a script element."""
    for ending in ("</script", "<!--"):
        if ending in script.lower():
            sys.exit(f"make_site.py: the script holds '{ending}', which would end its element early")
    code, slots = re.subn(rf"""(["']){re.escape(slot)}\1""", lambda _: byte_string(wasm), script)
    if slots != 1:
        sys.exit(f"make_site.py: the script has {slots} slots '{slot}' for the module's bytes, not one")
    return code


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(xpm, size):
    """The drawing scaled to size, each of its pixels a square (nearest neighbour)."""
    width, height, pixels = xpm_pixels(xpm)
    rgba = lambda pixel: b"\0\0\0\0" if pixel is None else bytes(pixel) + b"\xff"  # noqa: E731
    rows = []
    for y in range(size):
        line = pixels[y * height // size]
        rows.append(b"".join(rgba(line[x * width // size]) for x in range(size)))
    return png(size, size, rows)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--layout", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("--worker", required=True)
    parser.add_argument("--xpm", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--script", required=True, help="Emscripten's script (bempo.js)")
    parser.add_argument("--wasm", required=True, help="the WebAssembly module (bempo.wasm)")
    parser.add_argument("--wasm-slot", required=True, help="the string in the script the module's bytes replace")
    parser.add_argument("--files", nargs="+", required=True)
    args = parser.parse_args()

    # The site is made anew: no file of an older build stays behind (nor in the worker's list).
    site = Path(args.site)
    shutil.rmtree(site, ignore_errors=True)
    site.mkdir(parents=True)
    # The style sheets and the code go into the page, so that it waits for no other file.
    sheets = [Path(file) for file in args.files if file.endswith(".css")]
    for file in args.files:
        if not file.endswith(".css"):
            shutil.copyfile(file, site / Path(file).name)
    (site / "icons").mkdir()
    for size in ICON_SIZES:
        (site / "icons" / f"bempo-{size}.png").write_bytes(icon(args.xpm, size))

    body, window, width, height = window_html(args.layout)
    page = Path(args.template).read_text()
    page = page.replace("@WINDOW@", body).replace("@WINDOW_NAME@", window).replace(
        "@WIDTH@", str(width)).replace("@HEIGHT@", str(height))
    for sheet in sheets:
        page = re.sub(rf'<link rel="stylesheet" href="{re.escape(sheet.name)}">\n?', "", page)
    page = page.replace("@STYLE@", "".join(minified_css(sheet.read_text()) for sheet in sheets))
    code = inline_code(Path(args.script).read_text(), Path(args.wasm).read_bytes(), args.wasm_slot)
    page = page.replace("@CODE@", code)
    (site / "index.html").write_text(page)

    # The worker keeps every file of the site; a new build is a new cache.
    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*")
                   if p.is_file() and p.name != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + (site / name).read_bytes())
    worker = Path(args.worker).read_text()
    worker = worker.replace("@FILES@", json.dumps(["./"] + files)).replace(
        "@VERSION@", digest.hexdigest()[:16])
    (site / "sw.js").write_text(worker)


if __name__ == "__main__":
    main()
