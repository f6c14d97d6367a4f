#!/usr/bin/env python3
"""Writes the program's icon as a Windows .ico with 16, 32 and 48 pixel images, from the XPM.

usage: icon.py bempo.xpm bempo.ico
"""
import struct
import sys
from pathlib import Path

# The shared reader, imported without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scripts" / "lib"))
from bempo_resources import xpm_pixels  # noqa: E402

SIZES = (16, 32, 48)


def image(pixels, width, height, size):
    """A 32-bit DIB with its mask, scaled from the picture by nearest neighbour."""
    picked = [[pixels[y * height // size][x * width // size] for x in range(size)]
              for y in range(size)]
    colour = bytearray()
    mask = bytearray()
    stride = (size + 31) // 32 * 4
    for row in reversed(picked):
        bits = bytearray(stride)
        for x, pixel in enumerate(row):
            if pixel is None:
                colour += bytes((0, 0, 0, 0))
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                colour += bytes((pixel[2], pixel[1], pixel[0], 255))
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def main():
    width, height, pixels = xpm_pixels(sys.argv[1])
    images = [image(pixels, width, height, size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[2], "wb") as ico:
        ico.write(out + b"".join(images))


if __name__ == "__main__":
    main()
