"""The readers of the game's resource files, for every build script that needs them: the Qt
Designer layout (resources/layout/RUtama.ui: properties, tab order, alignment) and the XPM
drawing of the icon (resources/icons/bempo.xpm).

Run as a script, it tells what an XPM holds, for the shell's checks:
    bempo_resources.py xpm FILE   prints "WIDTH HEIGHT COLOURS PER-PIXEL", then each colour's
                                  value ("#rrggbb" or "None"), one a line
"""
import re
import sys
import xml.etree.ElementTree as ET


# ---- The layout ----

def read_layout(path):
    """The layout's root element; the window's client area is its first widget."""
    return ET.parse(path).getroot()


def client_of(root):
    return root.find("widget")


def tab_order(root):
    """The names of the controls in the layout's tab order."""
    return [stop.text for stop in root.iter("tabstop")]


def prop(widget, name):
    """A property of a widget: a rect as (x, y, width, height), anything else as its text ("" for
    an empty one); None where the widget does not set it."""
    node = widget.find(f"property[@name='{name}']")
    if node is None:
        return None
    value = node[0]
    if value.tag == "rect":
        return tuple(int(value.find(k).text) for k in ("x", "y", "width", "height"))
    return value.text or ""


def text_of(widget):
    """What a control shows: its text, or a group's title."""
    for name in ("text", "title"):
        value = prop(widget, name)
        if value is not None:
            return value
    return ""


def alignment(widget):
    """How a control aligns its text: centred across ("centre"), centred down ("middle"), at the
    top ("top")."""
    align = prop(widget, "alignment") or ""
    flags = set()
    if "AlignHCenter" in align or "AlignCenter" in align:
        flags.add("centre")
    if "AlignVCenter" in align or "AlignCenter" in align:
        flags.add("middle")
    if "AlignTop" in align:
        flags.add("top")
    return flags


def in_tab_order(widgets, order):
    """The widgets in tab order, each by its first stop among itself and what it holds; the
    widgets without a stop after them, as they come."""
    def first_stop(widget):
        names = [widget.get("name")] + [w.get("name") for w in widget.iter("widget")]
        stops = [order.index(n) for n in names if n in order]
        return min(stops) if stops else len(order)
    return sorted(widgets, key=first_stop)


# ---- The icon ----

def read_xpm(path):
    """The XPM drawing: (width, height, characters per pixel, colours, rows), the colours by their
    key as "#rrggbb" or "None", the rows as lists of keys. Raises ValueError on a malformed one."""
    strings = re.findall(r'"([^"]*)"', open(path, encoding="ascii").read())
    if not strings:
        raise ValueError(f"{path} holds no XPM strings")
    width, height, count, per = (int(v) for v in strings[0].split()[:4])
    if len(strings) != 1 + count + height:
        raise ValueError(f"{path} has {len(strings)} strings, not 1 + {count} colours + {height} rows")
    colours = {}
    for entry in strings[1:1 + count]:
        key, rest = entry[:per], entry[per:].split()
        if "c" not in rest:
            raise ValueError(f"colour '{entry}' is not of kind c")
        colours[key] = rest[rest.index("c") + 1]
    rows = []
    for y, row in enumerate(strings[1 + count:]):
        if len(row) != width * per:
            raise ValueError(f"row {y} of {path} is {len(row) // per} pixels wide")
        keys = [row[x * per:(x + 1) * per] for x in range(width)]
        for key in keys:
            if key not in colours:
                raise ValueError(f"row {y} of {path} uses the undeclared key '{key}'")
        rows.append(keys)
    return width, height, per, colours, rows


def xpm_pixels(path):
    """The drawing as rows of pixels: (red, green, blue), or None where it is transparent."""
    width, height, _, colours, rows = read_xpm(path)
    rgb = {key: None if value.lower() == "none" else
           (int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16))
           for key, value in colours.items()}
    return width, height, [[rgb[key] for key in row] for row in rows]


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "xpm":
        sys.exit("usage: bempo_resources.py xpm FILE")
    try:
        width, height, per, colours, _ = read_xpm(sys.argv[2])
    except ValueError as error:
        sys.exit(str(error))
    print(width, height, len(colours), per)
    for value in colours.values():
        print(value)
