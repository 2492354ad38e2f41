#!/usr/bin/python3
"""Writes the tiny sprites of the cars' test collection (tests/fixtures/cars/sprites/fixturecar):
one 2 x 2 pixel picture per name the skin tests switch between.

Run from the repository root: tools/sprites/make_car_test_sprites.py (--check: exit 1 when a
committed file differs).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated  # noqa: E402
from make_test_sprites import png, solid  # noqa: E402

ROOT = os.path.join(generated.ROOT, "tests", "fixtures", "cars", "sprites", "fixturecar")

NAMES = (["body%d.%d" % (t, d) for t in (0, 3) for d in range(3)] +
         ["wheel%d.%d" % (t, b) for t in (0, 2) for b in range(3)] +
         ["decal0.%d.0" % p for p in range(4)] + ["decal1.1.0", "decal2.3.0"] +
         ["ram%d10" % i for i in range(4)] + ["turbo0", "turbo2", "absorber0", "weapon0", "weapon3"])


def main():
    out = generated.Output("tools/sprites/make_car_test_sprites.py")
    for name in NAMES:
        png(os.path.join(ROOT, name + ".png"), 2, 2, solid((200, 100, 50, 255)), out)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main())
