#!/usr/bin/env python3
"""Draws the menu icon packaging/tavolune.png: a plate on the game's dark table with a golden
crescent on it. Needs only the Python standard library; run it again after changing a colour."""

import math
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 4  # per axis: 16 samples a pixel smooth the edges

TABLE = (24, 20, 28)
PLATE = (236, 232, 222)
RIM = (200, 194, 182)
MOON = (240, 200, 120)  # the title colour


def colour_at(x, y):
    """Colour and coverage (0 or 1) of one sample; x and y run from -1 to 1."""
    corner = 0.3
    qx, qy = max(abs(x) - (1 - corner), 0), max(abs(y) - (1 - corner), 0)
    if math.hypot(qx, qy) > corner:
        return None  # outside the rounded square
    r = math.hypot(x, y)
    if r > 0.8:
        return TABLE
    if r > 0.68:
        return RIM
    in_moon = math.hypot(x + 0.08, y) < 0.42 and math.hypot(x - 0.1, y + 0.1) > 0.36
    return MOON if in_moon else PLATE


def pixel(px, py):
    totals = [0, 0, 0, 0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) / SIZE * 2 - 1
            y = (py + (sy + 0.5) / SAMPLES) / SIZE * 2 - 1
            c = colour_at(x, y)
            if c is not None:
                for i in range(3):
                    totals[i] += c[i]
                totals[3] += 1
    n = SAMPLES * SAMPLES
    if totals[3] == 0:
        return (0, 0, 0, 0)
    return tuple(round(totals[i] / totals[3]) for i in range(3)) + (round(255 * totals[3] / n),)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "packaging/tavolune.png"
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
