#!/usr/bin/env python3
"""Writes the alarm run's pocket icons (content/textures/house/<kind>.png): a rounded tile of the
supply's colour with a lighter band, 48 x 48 pixels."""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures", "house")
KINDS = {
    "food": (214, 140, 52), "water": (64, 146, 214), "first_aid": (222, 62, 62), "gun": (70, 70, 78),
    "flashlight": (236, 214, 70), "gas_mask": (92, 140, 84), "body_armor": (120, 100, 150), "radio": (160, 110, 70),
}
SIZE = 48


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def tile(colour):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = min(x, SIZE - 1 - x), min(y, SIZE - 1 - y)
            corner = dx < 6 and dy < 6 and (6 - dx) ** 2 + (6 - dy) ** 2 > 36
            if corner:
                row += [0, 0, 0, 0]
                continue
            c = colour
            if 14 <= y < 22:
                c = tuple(min(255, v + 60) for v in colour)
            if dx < 2 or dy < 2:
                c = tuple(v // 2 for v in colour)
            row += [c[0], c[1], c[2], 255]
        rows.append(row)
    return rows


os.makedirs(ROOT, exist_ok=True)
for name, colour in KINDS.items():
    write_png(os.path.join(ROOT, name + ".png"), tile(colour))
