#!/usr/bin/python3
"""Writes the loading screen's pictures (content/sprites/Preloader): each pack's car picture, the
player's truck on a hill of the pack's world (the pyramids of Egypt, the ruins of Pompeii, the ice
of Antarctica, Transylvania's graves, the tournament's coast at night, the tombs of the Necropolis)
in the rounded ink frame of the game's other cards, and the loading dot.

The worlds are the backdrop layers of content/sprites/parallax (tools/gen_world.py), drawn with
tools/gen_sprites.py's primitives. Run from the repository root: tools/sprites/make_preloader_sprites.py
(--check: exit 1 when a committed file differs). Only the standard library is used, so the files
come out the same on every machine.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import gen_sprites as gs  # noqa: E402
import generated  # noqa: E402

ROOT = os.path.join(generated.ROOT, "content", "sprites", "Preloader")
OUT = generated.Output("tools/sprites/make_preloader_sprites.py")
W, H = 384, 192


def pack_picture(pack):
    """The pack's world with the truck cresting its near hill, framed like a location card."""
    c = gs.world_view(pack, W, H)
    gs.draw(c, gs.ellipse(W * 0.5, H * 0.86, 92, 9), gs.hexc("000000", 0.3), soft=6)
    gs.truck(c, W * 0.5, H * 0.66, 0.62, -4)
    return gs.rounded_picture(c, 22)


def dot():
    c = gs.Canvas(24, 24)
    gs.draw(c, gs.circle(12, 12, 11), gs.INK)
    gs.draw(c, gs.circle(12, 12, 8), gs.YELLOW)
    gs.draw(c, gs.circle(10, 10, 3), gs.hexc("ffffff", 0.6))
    return c


def main():
    for pack in range(1, 7):
        OUT.put(os.path.join(ROOT, "car_%d.png" % pack), gs.png_bytes(pack_picture(pack)))
    OUT.put(os.path.join(ROOT, "dot.png"), gs.png_bytes(dot()))
    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main())
