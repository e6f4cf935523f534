#!/usr/bin/env python3
"""Draws USER.png, the user presets' icon: a head over shoulders in the theme's off-white on transparent.

Plain Python (zlib only), 4 x 4 supersampling for smooth edges. Run: python3 draw_user_icon.py USER.png
"""
import struct
import sys
import zlib

SIZE = 128
SUB = 4
COLOUR = (238, 226, 223)  # Torvik::white

HEAD = (64.0, 42.0, 23.0)          # centre x, centre y, radius
SHOULDERS = (64.0, 122.0, 46.0, 44.0)  # centre x, centre y, radius x, radius y
GAP = 6.0                          # transparent ring between head and shoulders
BOTTOM = 112.0                     # shoulders are cut flat here


def covered(x, y):
    hx, hy, hr = HEAD
    dh2 = (x - hx) ** 2 + (y - hy) ** 2
    if dh2 <= hr * hr:
        return True
    if dh2 <= (hr + GAP) ** 2 or y > BOTTOM:
        return False
    sx, sy, rx, ry = SHOULDERS
    return ((x - sx) / rx) ** 2 + ((y - sy) / ry) ** 2 <= 1.0


def rows():
    for py in range(SIZE):
        row = bytearray([0])  # filter type: none
        for px in range(SIZE):
            hits = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    if covered(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB):
                        hits += 1
            alpha = round(255 * hits / (SUB * SUB))
            row += bytes(COLOUR if alpha else (0, 0, 0)) + bytes([alpha])
        yield bytes(row)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main(path):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    pixels = zlib.compress(b"".join(rows()), 9)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b""))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "USER.png")
