#!/usr/bin/python3
"""Writes the loading screen's pictures (content/sprites/Preloader): a car in each pack's colour
and the loading dot.

Run from the repository root: tools/sprites/make_preloader_sprites.py (--check: exit 1 when a
committed file differs). Only the standard library is used, so the files come out the same on every
machine.
"""
import os
import sys

from make_test_sprites import generated, png

ROOT = os.path.join(generated.ROOT, "content", "sprites", "Preloader")
OUT = generated.Output("tools/sprites/make_preloader_sprites.py")

# Packs 1 to 6: sand, ash, ice, night, steel, bone.
PACK_COLOURS = [(222, 170, 70), (170, 90, 60), (120, 190, 230), (120, 70, 160), (150, 155, 165), (210, 205, 180)]
CLEAR = (0, 0, 0, 0)
TYRE = (25, 25, 25, 255)


def inside_circle(x, y, cx, cy, r):
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def car(colour):
    """A side view of 128 x 64 pixels: body, cabin with a window, two wheels."""
    body = colour + (255,)
    window = (200, 230, 245, 255)

    def pixel(x, y):
        for cx in (32, 96):
            if inside_circle(x, y, cx, 48, 13):
                return TYRE if not inside_circle(x, y, cx, 48, 5) else (160, 160, 160, 255)
        if 26 <= y < 46 and 6 <= x < 122:
            return body
        if 10 <= y < 26 and 38 <= x < 92:
            return window if 14 <= y and 44 <= x < 86 else body
        return CLEAR

    return pixel


def main():
    for pack, colour in enumerate(PACK_COLOURS, start=1):
        png(os.path.join(ROOT, "car_%d.png" % pack), 128, 64, car(colour), OUT)
    png(os.path.join(ROOT, "dot.png"), 16, 16, lambda x, y: (255, 255, 255, 255) if inside_circle(x, y, 8, 8, 7) else CLEAR,
        OUT)
    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main())
