#!/usr/bin/python3
"""Draws the opponents: four vehicles per pack (three racers and the boss), one collection each.

    /usr/bin/python3 tools/gen_opponents.py            # rewrite content/sprites/enemy1 .. enemy6
    /usr/bin/python3 tools/gen_opponents.py --check    # exit 1 when a committed file differs

Pack 1 races junk buggies in the meadow, 2 dune racers in the desert, 3 snow trucks, 4 hearses in
the graveyard, 5 amphibious cars by the sea and 6 armoured monsters at the volcano. Each pack's
collection content/sprites/enemyN holds, for each model M (1, 2, 3 and B for the boss):

    mM_body0.<damage>    the body, damage 0 (whole), 1 (dented), 2 (wrecked)
    mM_wheel0.<blur>     the wheel, blur 0 (still), 1, 2 (a spinning disc)
    mM_turbo0 mM_absorber0 mM_pilot

and the pack's health bar (hpbar_back, hpbar_line). The templates written beside them: Car_Enemy_N_M
(the opponent, see OPPONENT_VALUES for its module values) and AIHealthBar. The turbo flames an
opponent throws are the race pool's debris kinds of its pack (tools/gen_objects.py). The shapes are those of the player cars' generator, tools/gen_cars.py; a boss's
template shows its sprites and its geometry BOSS_SCALE times larger.

It also writes the check scenes of tests/fixtures/opponents: "ComponentCarTest" (a car of the
component module family on the test level) and "OpponentsShowcase" (every pack's opponents side by
side for docs/screenshots/opponents.png) with its backdrop, content/sprites/showcase/backdrop.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_cars as gc  # noqa: E402
import gen_sprites as gs  # noqa: E402
import generated  # noqa: E402
from gen_sprites import circle, rbox, polygon, capsules, ellipse, draw, hexc, mixc, INK  # noqa: E402

PACKS = range(1, 7)
MODELS = ["1", "2", "3", "B"]


def scaled(points, sx, sy=None):
    sy = sx if sy is None else sy
    return [(round(x * sx, 3), round(y * sy, 3)) for x, y in points]


# Outlines around the body object (metres, x forward), one family per pack.
SHAPES = {
    "junk": ([(-1.45, -0.28), (1.45, -0.28), (1.58, -0.02), (1.38, 0.22), (0.62, 0.3), (0.38, 0.76), (-0.5, 0.8),
              (-0.72, 0.3), (-1.4, 0.3), (-1.52, 0.02)],
             [(-0.46, 0.34), (0.5, 0.34), (0.3, 0.68), (-0.42, 0.7)]),
    "dune": ([(-1.6, -0.26), (1.62, -0.26), (1.8, -0.1), (1.5, 0.1), (0.55, 0.22), (0.25, 0.58), (-0.55, 0.6),
              (-0.95, 0.24), (-1.55, 0.24), (-1.68, 0.0)],
             [(-0.5, 0.27), (0.45, 0.26), (0.2, 0.52), (-0.48, 0.53)]),
    "snow": ([(-1.55, -0.3), (1.55, -0.3), (1.62, 0.1), (1.5, 0.34), (0.95, 0.4), (0.8, 0.86), (-1.5, 0.86),
              (-1.6, 0.4)],
             [(0.0, 0.45), (0.74, 0.45), (0.67, 0.76), (0.0, 0.78)]),
    "hearse": ([(-1.75, -0.28), (1.7, -0.28), (1.84, 0.0), (1.6, 0.26), (0.85, 0.34), (0.55, 0.8), (-1.62, 0.82),
                (-1.8, 0.4), (-1.85, 0.05)],
               [(-0.05, 0.38), (0.78, 0.38), (0.52, 0.74), (-0.05, 0.76)]),
    "boat": ([(-1.5, -0.3), (1.35, -0.3), (1.7, -0.05), (1.82, 0.22), (0.9, 0.3), (0.5, 0.78), (-0.55, 0.8),
              (-0.85, 0.3), (-1.6, 0.3), (-1.66, 0.0)],
             [(-0.5, 0.34), (0.55, 0.34), (0.38, 0.72), (-0.45, 0.74)]),
    "monster": ([(-1.65, -0.32), (1.65, -0.32), (1.82, 0.0), (1.62, 0.36), (0.8, 0.44), (0.55, 0.8), (-0.7, 0.82),
                 (-0.95, 0.46), (-1.62, 0.42), (-1.8, 0.06)],
                [(-0.55, 0.5), (0.6, 0.5), (0.42, 0.78), (-0.5, 0.8)]),
}

PACK_SHAPE = {1: "junk", 2: "dune", 3: "snow", 4: "hearse", 5: "boat", 6: "monster"}

# Paints per pack and model: body, shade, trim, glass, accent, rim.
PAINTS = {
    1: {"1": ("a8743c", "6b4422", "2e2a24", "bfe6c8", "d6413a", "b9b0a0"),
        "2": ("7f9a4a", "4d6128", "2a2c22", "c8ecd8", "ffb000", "c0c4b0"),
        "3": ("5f7fa0", "3a5068", "25262c", "d0ecf4", "ff8a1e", "b4b8c0"),
        "B": ("8a5a3a", "4e2f1c", "221c18", "ffd27a", "ff3b30", "d8c890")},
    2: {"1": ("e8b44a", "b07a22", "3a2a1a", "bfefff", "d6413a", "f0e0c0"),
        "2": ("d0643a", "8e3a1e", "2e1e18", "c8f4ff", "ffe070", "e8d8c0"),
        "3": ("2fb0a0", "1a7068", "1a2a28", "e0fff8", "ffcf40", "e0e8e0"),
        "B": ("c89a3c", "7a5418", "2a1c10", "ffe6a0", "7a2cff", "ffd870")},
    3: {"1": ("e8eef4", "a8b8c8", "2a3240", "a8dcff", "d6413a", "d0d8e0"),
        "2": ("d63a3a", "8a1e22", "2a1a20", "c0e8ff", "ffffff", "d8dde6"),
        "3": ("3a78c8", "22487a", "1a2230", "d8f4ff", "ffcf40", "d0dae6"),
        "B": ("f08a1e", "a0500e", "2a2018", "c8f0ff", "3fb6ff", "e8e8f0")},
    4: {"1": ("2e2a36", "16141c", "0e0c12", "9a80c0", "c8a040", "8a8494"),
        "2": ("4a2a5a", "26142e", "120a16", "b090e0", "7fffb0", "9a90a8"),
        "3": ("2e4a3a", "16261c", "0c140e", "a0e0b8", "e0e0e0", "8a9a90"),
        "B": ("3a1a22", "1c0a10", "0c0608", "ff6a4a", "e8e0c8", "c8b890")},
    5: {"1": ("ffcf30", "c08a10", "2a2a30", "bff4ff", "ff5a3a", "e8e8f0"),
        "2": ("ff7a30", "b8441a", "2a2028", "c8f8ff", "ffffff", "e0e4ec"),
        "3": ("2ac8d0", "16808a", "1a2630", "e8ffff", "ffd23c", "e0f0f4"),
        "B": ("3a6a9a", "1e3a5e", "141e2a", "a8f0ff", "ff3b30", "f0d070")},
    6: {"1": ("5a5a64", "30303a", "1a1a20", "ffb070", "ff5a1e", "8a8a94"),
        "2": ("6a3a2a", "3a1e14", "1c100c", "ffc880", "ffb000", "9a8a80"),
        "3": ("3a4a3a", "1e281e", "101610", "ffd090", "ff3b30", "8a948a"),
        "B": ("2a2a30", "121216", "08080a", "ff7a30", "ff2a00", "b0a090")},
}


def vehicle(pack, model):
    """The geometry and paints of one opponent, in the player cars' terms."""
    shape = PACK_SHAPE[pack]
    outline, window = SHAPES[shape]
    boss = model == "B"
    # The three racers of a pack differ in length and height; the boss is bigger all over.
    sx, sy = {"1": (0.94, 0.96), "2": (1.0, 1.0), "3": (1.04, 1.06), "B": (1.04, 1.0)}[model]
    wheel_r = {"junk": 0.42, "dune": 0.44, "snow": 0.46, "hearse": 0.4, "boat": 0.42, "monster": 0.5}[shape]
    wheel_r = round(wheel_r * (1.08 if boss else 1.0 + 0.03 * (int(model) - 2)), 3)
    span = 1.05 * sx
    body, shade, trim, glass, accent, rim = (hexc(c) for c in PAINTS[pack][model])
    body_y = round(wheel_r * 0.8, 3)
    return dict(name="enemy%d_%s" % (pack, model), pack=pack, model=model, boss=boss, shape=shape, paint=body,
                shade=shade, trim=trim, glass=glass, accent=accent, rim=rim, wheel_r=wheel_r,
                rear=(-round(span, 3), -0.35), front=(round(span * 1.02, 3), -0.35), body_at=(0.0, body_y),
                style="enemy", outline=scaled(outline, sx, sy), window=scaled(window, sx, sy), upgradable=False)


# ---------------------------------------------------------------- the pictures

def details(car, damage):
    """What makes each pack's vehicles its own, drawn over the player cars' body."""
    f = gc.Frame(4.0, 2.2)
    c = f.canvas
    shape = car["shape"]
    outline = car["outline"]
    roof = max(p[1] for p in outline)
    nose = max(p[0] for p in outline)
    tail = min(p[0] for p in outline)
    boss = car["boss"]
    rng = random.Random("details-%s-%d" % (car["name"], damage))
    if shape == "junk":
        # rust patches, a patched plate and a bent exhaust
        for _ in range(6):
            draw(c, ellipse(*f.p(rng.uniform(-1.2, 1.2), rng.uniform(-0.1, 0.25)), f.s(rng.uniform(0.06, 0.14)),
                            f.s(rng.uniform(0.04, 0.07))), hexc("8a3a12", 0.55), soft=2)
        gc.outlined_poly(f, [(-1.2, 0.0), (-0.7, -0.02), (-0.72, 0.2), (-1.18, 0.22)], mixc(car["trim"], hexc("9aa0aa"), 0.5), 0.03)
        for x, y in ((-1.12, 0.04), (-0.8, 0.04), (-1.1, 0.18), (-0.8, 0.17)):
            gc.bolt(f, x, y, 0.022)
        draw(c, capsules([(*f.p(tail + 0.2, 0.3), *f.p(tail + 0.1, 0.62)), (*f.p(tail + 0.1, 0.62), *f.p(tail - 0.05, 0.7))],
                         f.s(0.05)), INK)
        draw(c, capsules([(*f.p(tail + 0.2, 0.3), *f.p(tail + 0.1, 0.62))], f.s(0.03)), hexc("8a8494"))
        if boss:
            # a scrap plough on the nose
            gc.outlined_poly(f, [(nose - 0.1, -0.3), (nose + 0.14, -0.3), (nose + 0.08, 0.25), (nose - 0.12, 0.2)],
                             mixc(hexc("c2c8d2"), hexc("8a3a12"), 0.35), 0.035)
            for y in (-0.2, -0.02, 0.16):
                gc.outlined_poly(f, [(nose + 0.08, y - 0.05), (nose + 0.2, y), (nose + 0.08, y + 0.05)], hexc("e8ecf2"), 0.025)
    elif shape == "dune":
        # a rear wing and racing stripes
        gc.outlined_poly(f, [(tail + 0.05, 0.24), (tail + 0.2, 0.24), (tail + 0.1, 0.55), (tail - 0.02, 0.55)], car["trim"], 0.03)
        gc.outlined_poly(f, [(tail - 0.2, 0.55), (tail + 0.42, 0.55), (tail + 0.38, 0.64), (tail - 0.16, 0.66)], car["accent"], 0.03)
        for y in (0.02, 0.1):
            draw(c, rbox(*f.p(0.0, y), f.s(1.35), f.s(0.022), 2), mixc(car["accent"], hexc("ffffff"), 0.2))
        gs.draw_text(c, car["model"] if not boss else "X", *f.p(0.9, 0.06), f.s(0.2), hexc("ffffff"), weight=3.5)
        if boss:
            for k in range(3):
                draw(c, capsules([(*f.p(-0.4 + 0.25 * k, 0.58), *f.p(-0.35 + 0.25 * k, 0.72))], f.s(0.03)), INK)
                draw(c, circle(*f.p(-0.35 + 0.25 * k, 0.74), f.s(0.06)), hexc("fff2a0"))
    elif shape == "snow":
        # snow on the roof, icicles, a light bar and a chequer band
        pts = [(-1.55, roof - 0.02), (0.82, roof - 0.02), (0.86, roof + 0.06)]
        for k in range(9):
            x = 0.82 - k * 0.3
            pts.append((x - 0.15, roof + 0.1 + 0.03 * math.sin(k * 1.7)))
        pts.append((-1.58, roof + 0.05))
        gc.outlined_poly(f, pts, hexc("f8fcff"), 0.025)
        for k in range(7):
            x = -1.4 + k * 0.33
            draw(c, polygon(f.pts([(x - 0.04, roof - 0.02), (x + 0.04, roof - 0.02), (x, roof - 0.16 - 0.04 * (k % 2))])),
                 hexc("d8f0ff", 0.9))
        for k in range(8):
            draw(c, rbox(*f.p(-1.35 + k * 0.14, 0.2), f.s(0.07), f.s(0.05), 0), INK if k % 2 else car["accent"])
        draw(c, rbox(*f.p(0.0, roof + 0.2), f.s(0.3), f.s(0.05), 3), INK)
        draw(c, circle(*f.p(-0.15, roof + 0.2), f.s(0.05)), hexc("ff3b30"))
        draw(c, circle(*f.p(0.15, roof + 0.2), f.s(0.05)), hexc("3fb6ff"))
        if boss:
            # the plough blade
            gc.outlined_poly(f, [(nose - 0.05, -0.32), (nose + 0.3, -0.36), (nose + 0.22, 0.3), (nose - 0.04, 0.2)],
                             gc.shaded(hexc("ffe070"), hexc("c08a10"), f.p(0, 0.3)[1], f.p(0, -0.36)[1]), 0.035)
            for k in range(3):
                draw(c, capsules([(*f.p(nose + 0.02, -0.22 + 0.18 * k), *f.p(nose + 0.22, -0.25 + 0.18 * k))], 1.4), INK)
    elif shape == "hearse":
        # curtained rear window, chrome, a cross and candles
        win = [(-1.5, 0.38), (-0.25, 0.38), (-0.25, 0.72), (-1.45, 0.74)]
        gc.outlined_poly(f, win, hexc("3a2a4a"), 0.03)
        for k in range(5):
            x = -1.42 + k * 0.24
            draw(c, polygon(f.pts([(x, 0.72), (x + 0.24, 0.72), (x + 0.12, 0.48)])), hexc("8a60b0", 0.85))
        draw(c, capsules([(*f.p(-1.0, 0.44), *f.p(-1.0, 0.66)), (*f.p(-1.08, 0.59), *f.p(-0.92, 0.59))], f.s(0.025)),
             hexc("e8d8a0"))
        draw(c, capsules([(*f.p(-1.6, 0.0), *f.p(1.5, 0.0))], f.s(0.018)), hexc("d8dde6"))
        for x in (-1.35, -0.6):
            draw(c, capsules([(*f.p(x, 0.08), *f.p(x + 0.25, 0.34)), (*f.p(x + 0.25, 0.08), *f.p(x, 0.34))], 1.2),
                 hexc("c8a040"))
        if boss:
            # horns and a skull on the door
            for sxn in (-1.0, 0.4):
                gc.outlined_poly(f, [(sxn, roof - 0.02), (sxn + 0.22, roof - 0.02), (sxn - 0.12, roof + 0.2)], hexc("f4ecd8"), 0.03)
            cx, cy = f.p(0.3, 0.12)
            draw(c, circle(cx, cy, f.s(0.12) + 1.4), INK)
            draw(c, circle(cx, cy, f.s(0.12)), hexc("f4ecd8"))
            draw(c, circle(cx - f.s(0.045), cy - f.s(0.01), f.s(0.03)), INK)
            draw(c, circle(cx + f.s(0.045), cy - f.s(0.01), f.s(0.03)), INK)
    elif shape == "boat":
        # a boat's keel line, portholes, a life ring and a propeller at the back
        draw(c, capsules([(*f.p(-1.45, -0.05), *f.p(1.6, -0.05))], f.s(0.03)), hexc("ffffff"))
        for x in (-1.1, -0.75):
            draw(c, circle(*f.p(x, 0.14), f.s(0.08) + 1.5), INK)
            draw(c, circle(*f.p(x, 0.14), f.s(0.08)), car["glass"])
        cx, cy = f.p(1.1, 0.12)
        draw(c, gs.ring(cx, cy, f.s(0.13), f.s(0.06)), hexc("ffffff"))
        for k in range(4):
            a = k * math.pi / 2 + 0.4
            draw(c, circle(cx + math.cos(a) * f.s(0.13), cy + math.sin(a) * f.s(0.13), f.s(0.035)), hexc("ff3b30"))
        px, py = f.p(tail - 0.08, -0.18)
        for k in range(3):
            a = k * 2.094 + 0.3
            draw(c, ellipse(px + math.cos(a) * f.s(0.08), py + math.sin(a) * f.s(0.08), f.s(0.07), f.s(0.035)), hexc("c8c4cc"))
        draw(c, circle(px, py, f.s(0.035)), INK)
        if boss:
            # a turret with a short cannon
            gc.outlined_poly(f, [(-0.35, roof - 0.02), (0.3, roof - 0.02), (0.2, roof + 0.2), (-0.25, roof + 0.2)], car["shade"], 0.03)
            draw(c, capsules([(*f.p(0.15, roof + 0.1), *f.p(0.65, roof + 0.16))], f.s(0.05)), INK)
            draw(c, capsules([(*f.p(0.15, roof + 0.1), *f.p(0.62, roof + 0.16))], f.s(0.032)), hexc("8a8494"))
    else:
        # armour plates with rivets, roof spikes and lava glowing in the cracks
        plate = gc.shaded(hexc("8a8f9a"), hexc("4a4e58"), f.p(0, 0.3)[1], f.p(0, -0.2)[1])
        gc.outlined_poly(f, [(-1.5, -0.2), (1.5, -0.2), (1.45, 0.3), (-1.45, 0.3)], plate, 0.035)
        for x in (-1.3, -0.8, -0.3, 0.2, 0.7, 1.2):
            gc.bolt(f, x, 0.22, 0.024)
            gc.bolt(f, x, -0.12, 0.024)
        for k in range(4):
            x0 = -1.2 + k * 0.7
            segs = [(*f.p(x0, 0.0), *f.p(x0 + 0.15, 0.1)), (*f.p(x0 + 0.15, 0.1), *f.p(x0 + 0.3, 0.02))]
            draw(c, capsules(segs, f.s(0.035)), hexc("ff7a1e", 0.4), soft=3)
            draw(c, capsules(segs, f.s(0.014)), hexc("ffd040"))
        count = 5 if boss else 3
        for k in range(count):
            x = -0.55 + k * 1.1 / max(1, count - 1)
            gc.outlined_poly(f, [(x - 0.08, roof - 0.02), (x + 0.08, roof - 0.02), (x, roof + 0.14)], hexc("d8dde6"), 0.025)
        if boss:
            for sxn in (nose - 0.2, tail + 0.05):
                gc.outlined_poly(f, [(sxn, 0.35), (sxn + 0.18, 0.35), (sxn + 0.3 * (1 if sxn > 0 else -1), 0.72)], hexc("f4ecd8"), 0.03)
    if damage:
        for _ in range(3 * damage):
            draw(c, circle(*f.p(rng.uniform(-1.3, 1.3), rng.uniform(-0.1, roof - 0.1)), f.s(rng.uniform(0.05, 0.1))),
                 hexc("1a1416", 0.3), soft=3)
    return c


# The bodies are drawn on the player cars' 4.0 × 2.2 m frame around the body object and cut below
# y = -BODY_LIFT - 0.2, where nothing is drawn: the health bar stands one body height above the car,
# so the picture is only as tall as the body. The template lifts the body object by BODY_LIFT.
BODY_LIFT = 0.3


def draw_body(car, damage):
    body = gc.draw_body(car, 0, damage)
    body.stamp(details(car, damage), 0, 0)
    keep = int(round((1.1 + BODY_LIFT + 0.2) * gc.PPU))
    cut = gs.Canvas(body.w, keep)
    cut.px = body.px[:body.w * keep]
    return cut


def draw_hpbar_back():
    f = gc.Frame(1.5, 0.3)
    c = f.canvas
    draw(c, rbox(*f.p(0, 0), f.s(0.62) + 2, f.s(0.08) + 2, f.s(0.08)), INK)
    draw(c, rbox(*f.p(0, 0), f.s(0.62), f.s(0.08), f.s(0.07)), hexc("3a3040"))
    return c


def draw_hpbar_line():
    """The line left-aligned on its object, so that scaling it shrinks it towards the left."""
    f = gc.Frame(2.4, 0.3)
    c = f.canvas
    top, bottom = f.p(0, 0.055)[1], f.p(0, -0.055)[1]
    draw(c, rbox(*f.p(0.6, 0), f.s(0.6), f.s(0.055), f.s(0.05)), gc.shaded(hexc("ff7a6a"), hexc("c81e1e"), top, bottom))
    draw(c, rbox(*f.p(0.6, 0.025), f.s(0.56), f.s(0.012), 1), hexc("ffffff", 0.45))
    return c


# ---------------------------------------------------------------- the templates

# Module values. `top` is the rim speed (m/s) of the engine's spin limit: the spin limit is worked
# out from each vehicle's wheel, so that big wheels do not make a faster car. At the hardest step
# (x1.1 x1.2) and with their catch-up (x1.15 while behind) the racers stay well below the standard
# starter car (11 m/s) and the boss below the fully upgraded one (16.5 m/s).
OPPONENT_VALUES = {
    "1": dict(top=4.7, torque=140, health=30, body_mass=8, radius=0, rocket=-1, nitro=2),
    "2": dict(top=5.0, torque=145, health=36, body_mass=8.5, radius=20, rocket=0, nitro=2),
    "3": dict(top=5.3, torque=150, health=42, body_mass=9, radius=22, rocket=0, nitro=2.5),
    "B": dict(top=8.2, torque=200, health=80, body_mass=11, radius=28, rocket=0, nitro=3),
}


def sprite(collection, name, order, enabled=True):
    return gc.sprite(collection, name, order, enabled)


def template(pack, model):
    car = vehicle(pack, model)
    col = "enemy%d" % pack
    stem = "m%s_" % model
    places = gc.part_places(car)
    at = lambda key: [round(places[key][0], 3), round(places[key][1], 3), 0]
    values = OPPONENT_VALUES[model]
    # Every pack is a little tougher than the one before.
    health = values["health"] + 4 * (pack - 1)
    rim = car["wheel_r"] * (BOSS_SCALE if model == "B" else 1.0)
    spin_limit = round(values["top"] / rim * 180 / math.pi)

    def wheel(name, key):
        return {"name": name, "tag": "CarEnemy", "layer": gc.ENEMY_LAYER, "position": at(key),
                "components": [{"type": "Rigidbody2D", "mass": 1},
                               {"type": "CircleCollider2D", "radius": car["wheel_r"],
                                "sharedMaterial": {"friction": 0.8, "bounciness": 0.5}},
                               {"type": "WheelComponent"},
                               sprite(col, stem + "wheel0.0", 4)]}

    children = [
        {"name": "Hull", "tag": "CarEnemy", "layer": gc.ENEMY_LAYER, "components": [{"type": "PolygonCollider2D", "points": gc.hull_points(car)}]},
        {"name": "Body0", "layer": gc.ENEMY_LAYER, "position": [at("body")[0], round(at("body")[1] + BODY_LIFT, 3), 0],
         "components": [sprite(col, stem + "body0.0", 10)]},
        wheel("RearWheel", "rear"),
        wheel("FrontWheel", "front"),
        {"name": "Absorbers", "position": at("absorber"), "components": [sprite(col, stem + "absorber0", 2)]},
        {"name": "Turbo", "position": at("turbo"), "components": [sprite(col, stem + "turbo0", 8)]},
        {"name": "Player", "position": at("pilot"), "components": [sprite(col, stem + "pilot", 3)]},
        {"name": "turboTransform", "position": at("turbo_point"), "rotation": 90},
    ]
    boss = model == "B"
    flame = "enemyTurbo%d%s" % (pack, "Boss" if boss else "") if pack <= 4 or (pack == 5 and not boss) else "scrap7"
    controller = {
        "type": "Car2DAIController", "maxVelocityX": 40 if boss else 32, "Radius": values["radius"], "isBoss": boss,
        "EngineModule": {"MaxSpeed": spin_limit, "Torque": values["torque"], "Difficult": 1},
        "SuspensionModule": {"BodyMass": values["body_mass"], "WheelMass": 2, "SpringMass": 1, "Distance": 0.5,
                             "Frequency": 4, "MaxFriquency": 4, "Damping": 0.7, "WheelsFriction": 0.8,
                             "RotationAcceleration": 200},
        "HealthModule": {"MaxValue": health, "Value": health},
        "Turbo": {"_forceMode": "Force", "Power": values["nitro"], "Angle": 2.8, "turboScrap": flame,
                  "barrel": {"MaxValue": 60, "Value": 0, "UsageValue": 0.6, "Restore": True, "RestoreTime": 14}},
        "WeaponModule": {"Whizbang": "Whizbang" if values["rocket"] >= 0 else "", "StartPower": 10, "PauseTime": 3,
                         "FlyTime": 2, "AngularSpeed": 3, "Speed": 18, "dmg": 12 if boss else 8, "RocketNum": 1,
                         "barrel": {"MaxValue": 2 if boss else 1, "Value": 2 if boss else 1, "UsageValue": 1}},
        "SkinerModule": {"WheelSkin": {"WheelsSprites": ["RearWheel", "FrontWheel"]}, "TurboSkin": {"TurboSprite": "Turbo"},
                         "BodySkin": {"BodySprites": "Body0"}, "AbsorsesSkin": {"AbsorsesSprites": "Absorbers"}},
    }
    car_template = {"name": "Car_Enemy_%d_%s" % (pack, model), "tag": "CarEnemy", "layer": gc.ENEMY_LAYER,
                    "components": [{"type": "Rigidbody2D", "mass": values["body_mass"]}, controller], "children": children}
    return enlarged(car_template, BOSS_SCALE) if boss else car_template


BOSS_SCALE = 1.25


def enlarged(node, k):
    """The template part with its positions, colliders and sprites k times larger."""
    if "position" in node:
        node["position"] = [round(v * k, 3) for v in node["position"][:2]] + [0]
    for component in node.get("components", []):
        if component["type"] == "CircleCollider2D":
            component["radius"] = round(component["radius"] * k, 3)
        elif component["type"] == "PolygonCollider2D":
            component["points"] = [[round(x * k, 3), round(y * k, 3)] for x, y in component["points"]]
        elif component["type"] == "CollectionSprite":
            component["scale"] = [k, k, 1]
    for child in node.get("children", []):
        enlarged(child, k)
    return node


def health_bar_template():
    """Sprites named alike in every opponent collection: the bar takes its car's collection."""
    return {"name": "AIHealthBar",
            "components": [sprite("enemy1", "hpbar_back", 30)],
            "children": [{"name": "Line", "position": [-0.6, 0, 0], "components": [sprite("enemy1", "hpbar_line", 31)]}]}


# ---------------------------------------------------------------- the check scenes

FIXTURE_DIR = os.path.join(gc.ROOT, "tests", "fixtures", "opponents")


def track_camera(*components):
    """The test level's camera, with the components that move it."""
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10],
            "components": [{"type": "Camera", "orthographicSize": 10, "backgroundColor": "#8FD3F4"}, *components]}


def test_level(car_name):
    """The test level's world around a car: camera, starter, terrain, start and finish markers."""
    return [
        track_camera({"type": "CarFollow", "car": car_name}),
        {"name": "TestTrackStarter", "components": [{"type": "TestTrackStarter", "car": car_name, "location": 1}]},
        {"name": "Terrain", "template": "TestTrackTerrain"},
        {"name": "Start", "tag": "Start", "position": [0, 0, 0]},
        {"name": "Finish", "tag": "Finish", "position": [330, 0, 0]},
        {"name": "_endWall", "layer": "Ground", "position": [368, 25, 0], "components": [{"type": "BoxCollider2D", "size": [2, 50]}]},
    ]


def component_car():
    """An amphibious racer's body and wheels carrying the component module family."""
    car = template(5, "2")
    car["name"] = "ComponentCar"
    del car["tag"]
    car["layer"] = gc.CAR_LAYER
    car["position"] = [0, 1.2, 0]
    controller = car["components"][1]
    s = controller["SuspensionModule"]
    car["components"] = [
        car["components"][0],
        {"type": "NEWCar2DEngineModuleBase", "MaxSpeed": 2800, "Torque": 420},
        {"type": "NEWCar2DSuspensionModuleBase", "BodyMass": s["BodyMass"], "WheelMass": 2 * s["WheelMass"],
         "SpringMass": 2 * s["SpringMass"], "Distance": 0.3, "Frequency": s["Frequency"], "Damping": s["Damping"],
         "WheelsFriction": 0.9, "RotationAcceleration": 150},
        {"type": "NEWCar2DPowerModuleBase", "Power": 16, "Angle": 2.8, "_barrel": "ComponentCar"},
        {"type": "Barrel", "MaxValue": 60, "Value": 60, "UsageValue": 20, "Restore": True, "RestoreTime": 6},
        {"type": "NEWCar2DHealthModuleBase", "BaseValue": 100},
        {"type": "NEWCar2DWeaponModuleBase", "StartPower": 400},
        {"type": "NEWCar2DGhostModuleBase"},
        {"type": "ComponentCarDriver", "difficulty": 1},
    ]
    # The turbo names the car's one Barrel as its tank; the health and the weapon add their own.
    # No pilot figure: no controller here hides or throws one.
    car["children"] = [child for child in car["children"] if child["name"] != "Player"]
    for child in car["children"]:
        child.pop("tag", None)  # not an opponent: no rocket, prop or flip combo takes it for one
        if "layer" in child:
            child["layer"] = gc.WHEELS_LAYER if child["name"].endswith("Wheel") else gc.CAR_LAYER
        if child["name"] == "Hull":
            child["components"].append({"type": "NEWCarComponentDamage"})
    return car


# The showcase picture: a 16:9 view of 2 × SHOWCASE_HALF_HEIGHT metres, a panel per location.
SHOWCASE_SIZE = (1280, 720)
SHOWCASE_HALF_HEIGHT = 9.5
# Where the showcase puts the cars: the columns' spacing and left one, the rows' spacing and top one.
SHOWCASE_GRID = dict(columnSpacing=5.6, left=-14.0, rowSpacing=3.45, top=5.2)
LOCATIONS = {1: ("MEADOW", "7fc44a", "3f8a2a"), 2: ("DESERT", "f0c46a", "c0843a"), 3: ("SNOW", "dff0ff", "8fb0d0"),
             4: ("GRAVEYARD", "6a5a8a", "3a2e50"), 5: ("SEA", "5ac8f0", "2a78b0"), 6: ("VOLCANO", "d8663a", "6a2a1e")}


def draw_showcase_backdrop():
    w, h = SHOWCASE_SIZE
    c = gs.Canvas(w, h)
    c.gradient(gs.sky([(0.0, hexc("2a2f4a")), (0.6, hexc("4a4f7a")), (1.0, hexc("8a6f9a"))], h))
    ppu = h / (2 * SHOWCASE_HALF_HEIGHT)
    px = lambda x, y: (w / 2 + x * ppu, h / 2 - y * ppu)
    for pack, (title, light, dark) in LOCATIONS.items():
        grid = SHOWCASE_GRID
        row_y = lambda row: grid["top"] - grid["rowSpacing"] * row
        cx = grid["left"] + grid["columnSpacing"] * (pack - 1)
        x0, y0 = px(cx - 2.65, 9.0)
        x1, y1 = px(cx + 2.65, -8.9)
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        hw, hh = (x1 - x0) / 2, (y1 - y0) / 2
        draw(c, rbox(mx, my + 4, hw, hh, 18), hexc("000000", 0.35), soft=6)
        draw(c, rbox(mx, my, hw + 3, hh + 3, 20), INK)
        draw(c, rbox(mx, my, hw, hh, 18), gc.shaded(hexc(light), hexc(dark), y0, y1))
        # the location's ground along the foot of the panel, then a shelf under each car row
        rng = random.Random("showcase-%d" % pack)
        base = y1 - 34
        pts = [(x0 + 2, y1 - 2), (x0 + 2, base)]
        for k in range(9):
            pts.append((x0 + (x1 - x0) * k / 8, base - rng.uniform(0, 16)))
        pts += [(x1 - 2, base), (x1 - 2, y1 - 2)]
        draw(c, polygon(pts), mixc(hexc(dark), INK, 0.35))
        for row in range(4):
            sy = px(0, row_y(row) - 0.95 - (0.25 if row == 3 else 0))[1]
            draw(c, rbox(mx, sy, hw - 10, 3.5, 3), hexc("000000", 0.25))
        # the title plate
        tx, ty = mx, y0 + 26
        draw(c, rbox(tx, ty, hw - 14, 17, 12), INK)
        draw(c, rbox(tx, ty - 1, hw - 17, 14, 10), mixc(hexc(light), hexc("ffffff"), 0.5))
        gs.draw_text(c, title, tx, ty, 20 if len(title) < 8 else 15, INK, weight=3.4)
        # the boss's plate under its wheels
        by = px(0, row_y(3) - 1.75)[1]
        draw(c, rbox(tx, by, 38, 13, 10), INK)
        draw(c, rbox(tx, by - 1, 35, 10, 8), hexc("ffcf40"))
        gs.draw_text(c, "BOSS", tx, by, 13, INK, weight=2.6)
    return c


def showcase_scene():
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": SHOWCASE_HALF_HEIGHT, "backgroundColor": "#2A2F4A"}]},
        {"name": "Backdrop", "position": [0, 0, 5], "components": [sprite("showcase", "backdrop", -50)]},
        {"name": "Showcase", "components": [dict(type="OpponentsShowcase", **SHOWCASE_GRID)]},
    ]}


def component_car_scene():
    return {"objects": test_level("ComponentCar") + [component_car()]}


# ---------------------------------------------------------------- writing

def sprite_jobs(pack):
    jobs = []
    for model in MODELS:
        stem = "m%s_" % model
        for d in range(3):
            jobs.append((stem + "body0.%d" % d, "body", (pack, model, d)))
        for b in range(3):
            jobs.append((stem + "wheel0.%d" % b, "wheel", (pack, model, b)))
        jobs.append((stem + "turbo0", "turbo", (pack, model)))
        jobs.append((stem + "absorber0", "absorber", (pack, model)))
        jobs.append((stem + "pilot", "pilot", (pack, model)))
    jobs.append(("hpbar_back", "hpback", ()))
    jobs.append(("hpbar_line", "hpline", ()))
    return jobs


def render(job):
    kind, args = job
    if kind == "hpback":
        return gs.png_bytes(draw_hpbar_back())
    if kind == "hpline":
        return gs.png_bytes(draw_hpbar_line())
    if kind == "backdrop":
        return gs.png_bytes(draw_showcase_backdrop(), alpha=False)
    pack, model = args[0], args[1]
    car = vehicle(pack, model)
    boss = model == "B"
    if kind == "body":
        return gs.png_bytes(draw_body(car, args[2]))
    if kind == "wheel":
        return gs.png_bytes(gc.draw_wheel(car, 4 if boss else pack % 3, args[2]))
    if kind == "turbo":
        return gs.png_bytes(gc.draw_turbo(car, 5 if boss else 1))
    if kind == "absorber":
        return gs.png_bytes(gc.draw_absorber(car, 3 if boss else 0))
    return gs.png_bytes(gc.draw_pilot(car))


def main(argv):
    import multiprocessing
    out = generated.Output("tools/gen_opponents.py", argv)
    jobs = []
    for pack in PACKS:
        for name, kind, args in sprite_jobs(pack):
            jobs.append((os.path.join(gc.SPRITES_DIR, "enemy%d" % pack, name + ".png"), kind, args))
    # The slowest picture first, so that it does not finish last alone.
    jobs.insert(0, (os.path.join(gc.SPRITES_DIR, "showcase", "backdrop.png"), "backdrop", ()))
    workers = max(1, min(len(jobs), int(os.environ.get("GRAVELRUSH_JOBS") or os.cpu_count() or 1)))
    with multiprocessing.get_context("fork").Pool(workers) as pool:
        pictures = pool.map(render, [(kind, args) for _, kind, args in jobs], chunksize=1)
    for (path, _, _), data in zip(jobs, pictures):
        out.put(path, data)
    text = lambda obj: json.dumps(obj, indent=1) + "\n"
    for pack in PACKS:
        out.put_text(os.path.join(gc.SPRITES_DIR, "enemy%d" % pack, "collection.json"),
                     json.dumps({"pixelsPerUnit": gc.PPU}, indent=2) + "\n")
        for model in MODELS:
            out.put_text(os.path.join(gc.TEMPLATES_DIR, "Car_Enemy_%d_%s.json" % (pack, model)), text(template(pack, model)))
    out.put_text(os.path.join(gc.TEMPLATES_DIR, "AIHealthBar.json"), text(health_bar_template()))
    out.put_text(os.path.join(FIXTURE_DIR, "scenes", "ComponentCarTest.json"), text(component_car_scene()))
    out.put_text(os.path.join(FIXTURE_DIR, "scenes", "OpponentsShowcase.json"), text(showcase_scene()))
    out.put_text(os.path.join(gc.SPRITES_DIR, "showcase", "collection.json"),
                 json.dumps({"pixelsPerUnit": SHOWCASE_SIZE[1] / (2 * SHOWCASE_HALF_HEIGHT)}, indent=2) + "\n")
    if not out.check:
        print("wrote content/sprites/enemy1 .. enemy6 and their templates")
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
