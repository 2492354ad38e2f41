#!/usr/bin/python3
"""Writes the small sprites the engine's drawing tests read (tests/fixtures/content/sprites).

Run from the repository root: tools/sprites/make_test_sprites.py (--check: exit 1 when a committed
file differs). Only the standard library is used, so the files come out the same on every machine.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated  # noqa: E402

ROOT = os.path.join(generated.ROOT, "tests", "fixtures", "content", "sprites")
OUT = generated.Output("tools/sprites/make_test_sprites.py")


def png(path, width, height, pixel, out=OUT):
    """pixel(x, y) -> (r, g, b, a) with y from the top."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    out.put(path, b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def solid(colour):
    return lambda x, y: colour


def main():
    # Collection "": plain squares of 100 x 100 pixels, one world unit at 100 pixels per unit.
    png(os.path.join(ROOT, "red.png"), 100, 100, solid((255, 0, 0, 255)))
    png(os.path.join(ROOT, "green.png"), 100, 100, solid((0, 255, 0, 255)))
    png(os.path.join(ROOT, "white.png"), 100, 100, solid((255, 255, 255, 255)))
    # Left half red, right half blue: shows flips and repeats.
    png(os.path.join(ROOT, "halves.png"), 20, 10, lambda x, y: (255, 0, 0, 255) if x < 10 else (0, 0, 255, 255))
    # Collection "Cars": names with a damage digit, as the car skins switch them.
    for digit, colour in enumerate([(200, 200, 200, 255), (150, 150, 150, 255), (90, 90, 90, 255)]):
        png(os.path.join(ROOT, "Cars", "body_1.%d.png" % digit), 40, 20, solid(colour))
    png(os.path.join(ROOT, "Cars", "wheel_2.0.png"), 16, 16, solid((20, 20, 20, 255)))
    # Collection "Ui": a panel with a 4-pixel white frame around a grey middle, for slicing.
    png(os.path.join(ROOT, "Ui", "panel.png"), 16, 16,
        lambda x, y: (255, 255, 255, 255) if min(x, y, 15 - x, 15 - y) < 4 else (128, 128, 128, 255))
    OUT.put_text(os.path.join(ROOT, "Ui", "collection.json"),
                 '{ "pixelsPerUnit": 16, "sprites": { "panel": { "border": [4, 4, 4, 4], "pivot": [0, 0] } } }\n')
    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main())
