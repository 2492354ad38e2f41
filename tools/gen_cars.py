#!/usr/bin/python3
"""Draws the player cars: every sprite of the five cars' skins, one collection per car.

    /usr/bin/python3 tools/gen_cars.py            # rewrite content/sprites/car0 .. car4
    /usr/bin/python3 tools/gen_cars.py --check    # exit 1 when a committed file differs
    /usr/bin/python3 tools/gen_cars.py car0 car2  # only these cars

The skin switches sprites by name, so each collection holds every variant the game can ask for
(one digit per number):

    body<armour>.<damage>         armour level 0-6, damage 0 (whole), 1 (dented), 2 (wrecked)
    wheel<type>.<blur>            wheel type 0-6, blur 0 (still), 1, 2 (a spinning disc)
    turbo<level> absorber<type> weapon<type> engine<level>     0-6 each
    ram<part><level><damage>      ram part 0-3 (front plough, roof spikes, rear spikes, side
                                  blade), level 0-1, damage 0-2
    decal<class>.<decal>.<damage> body class 0-2 (armour 0-1, 2-4, 5-6), decal 0-3, damage 0-2
    pilot                         the driver, thrown out when the car is wrecked

and the weapon's rocket "Whizbang" (content/templates/Whizbang.json) with its sprites
rockets/game_rocket1 to 4, one per grade of the weapon tables.

The cars 2 and 3 come fully built: their templates show their one look (armour 6, wheel 6) and
the race never re-dresses them, but the garage dresses them from their saved record, so their
collections hold every level of the parts too. They carry no decals.

Pictures are drawn at 80 pixels per metre around their object's origin, with the shapes of
tools/gen_sprites.py; they are laid out in car metres (x forward, y up) by the helpers below.
Nothing is random but generators seeded by the sprite's name, so a run writes the same bytes
every time. The car templates (content/templates/Car_Player_N.json) place these sprites; their
geometry (wheel positions and radius, hull) is listed in CARS and must agree with the templates.
"""

import json
import math
import multiprocessing
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_sprites as gs  # noqa: E402
import generated  # noqa: E402
from gen_sprites import Canvas, circle, ring, rbox, polygon, capsules, ellipse, draw, hexc, mixc, INK  # noqa: E402

PPU = 80
ROOT = gs.ROOT
SPRITES_DIR = gs.SPRITES_DIR
TEMPLATES_DIR = os.path.join(ROOT, "content", "templates")

# ---------------------------------------------------------------- the cars

# Geometry in metres, in the car's frame (x forward, y up, origin at the car's root). `body_at`
# is where the body sprite's object sits; the body is drawn around it.
CARS = {
    0: dict(name="buggy", paint=hexc("e9e6df"), shade=hexc("b8b2a8"), trim=hexc("2b2733"), glass=hexc("9fe3f0"),
            accent=hexc("d6413a"), rim=hexc("c8c4cc"), wheel_r=0.42, rear=(-1.0, -0.35), front=(1.05, -0.35),
            body_at=(0.0, 0.35), style="buggy", upgradable=True),
    1: dict(name="pickup", paint=hexc("3f8fd8"), shade=hexc("2a5f9a"), trim=hexc("1d2433"), glass=hexc("b8ecff"),
            accent=hexc("ffd23c"), rim=hexc("d9dde4"), wheel_r=0.46, rear=(-1.15, -0.38), front=(1.15, -0.38),
            body_at=(0.0, 0.38), style="pickup", upgradable=True),
    2: dict(name="alien", paint=hexc("5fe0a8"), shade=hexc("2a9a78"), trim=hexc("1a2a2c"), glass=hexc("d0a0ff"),
            accent=hexc("b04fff"), rim=hexc("a8fff0"), wheel_r=0.40, rear=(-1.05, -0.33), front=(1.1, -0.33),
            body_at=(0.0, 0.33), style="alien", upgradable=False),
    3: dict(name="dragon", paint=hexc("c8321e"), shade=hexc("7a1a12"), trim=hexc("2a1414"), glass=hexc("ffc36b"),
            accent=hexc("ffb000"), rim=hexc("e8c070"), wheel_r=0.48, rear=(-1.2, -0.4), front=(1.2, -0.4),
            body_at=(0.0, 0.4), style="dragon", upgradable=False),
    4: dict(name="defender", paint=hexc("6b7a4a"), shade=hexc("414a2c"), trim=hexc("1e2218"), glass=hexc("c8f0ff"),
            accent=hexc("ff8a1e"), rim=hexc("b9b4a0"), wheel_r=0.47, rear=(-1.2, -0.4), front=(1.2, -0.4),
            body_at=(0.0, 0.4), style="defender", upgradable=True),
}

LEVELS = range(7)
DAMAGE = range(3)
BUILT_LOOK = 6  # cars 2 and 3 show armour 6 and wheel 6


class Frame:
    """Maps car metres (relative to a sprite object's origin) to canvas pixels."""

    def __init__(self, width_m, height_m):
        self.w = int(round(width_m * PPU))
        self.h = int(round(height_m * PPU))
        self.canvas = Canvas(self.w, self.h)

    def p(self, x, y):
        return self.w / 2 + x * PPU, self.h / 2 - y * PPU

    def pts(self, points):
        return [self.p(x, y) for x, y in points]

    def s(self, metres):
        return metres * PPU


def shaded(c0, c1, y0, y1):
    return lambda x, y: mixc(c0, c1, (y - y0) / max(1.0, y1 - y0))


def outlined_poly(f, points, paint, width=0.045):
    """A polygon with a dark ink edge: the ink grown outwards, then the paint."""
    pts = f.pts(points)
    sdf, box = polygon(pts)
    grow = f.s(width)
    draw(f.canvas, (lambda x, y: sdf(x, y) - grow, (box[0] - grow, box[1] - grow, box[2] + grow, box[3] + grow)), INK)
    draw(f.canvas, (sdf, box), paint)


def bolt(f, x, y, r=0.03):
    cx, cy = f.p(x, y)
    draw(f.canvas, circle(cx, cy, f.s(r) + 1.2), INK)
    draw(f.canvas, circle(cx, cy, f.s(r)), hexc("d8d4de"))


# ---------------------------------------------------------------- bodies

def body_outline(car):
    """The body's outline around its object (metres), by style, or the car's own."""
    if "outline" in car:
        return car["outline"]
    st = car["style"]
    if st == "buggy":
        return [(-1.5, -0.28), (1.5, -0.28), (1.62, -0.05), (1.45, 0.2), (0.7, 0.3), (0.42, 0.78), (-0.55, 0.82),
                (-0.78, 0.32), (-1.45, 0.3), (-1.58, 0.0)]
    if st == "pickup":
        return [(-1.72, -0.3), (1.7, -0.3), (1.78, 0.0), (1.62, 0.26), (0.85, 0.36), (0.55, 0.86), (-0.35, 0.88),
                (-0.45, 0.36), (-1.72, 0.36)]
    if st == "alien":
        return [(-1.55, -0.22), (1.6, -0.25), (1.78, 0.02), (1.2, 0.28), (0.45, 0.72), (-0.4, 0.74), (-1.0, 0.38),
                (-1.62, 0.22)]
    if st == "dragon":
        return [(-1.75, -0.32), (1.72, -0.32), (1.9, 0.02), (1.55, 0.3), (0.8, 0.38), (0.5, 0.92), (-0.55, 0.95),
                (-0.85, 0.42), (-1.65, 0.46), (-1.85, 0.1)]
    return [(-1.72, -0.32), (1.72, -0.32), (1.84, 0.04), (1.6, 0.34), (0.9, 0.42), (0.62, 0.9), (-0.62, 0.92),
            (-0.9, 0.44), (-1.7, 0.4), (-1.84, 0.06)]


def cab_window(car):
    if "window" in car:
        return car["window"]
    st = car["style"]
    if st == "buggy":
        return [(-0.5, 0.34), (0.55, 0.34), (0.34, 0.7), (-0.45, 0.72)]
    if st == "pickup":
        return [(-0.28, 0.4), (0.72, 0.4), (0.48, 0.78), (-0.28, 0.8)]
    if st == "alien":
        return [(-0.62, 0.36), (1.0, 0.3), (0.38, 0.64), (-0.35, 0.66)]
    if st == "dragon":
        return [(-0.5, 0.45), (0.68, 0.42), (0.44, 0.84), (-0.46, 0.86)]
    return [(-0.5, 0.47), (0.74, 0.46), (0.52, 0.82), (-0.52, 0.84)]


def helmet(f, x, y, colour):
    cx, cy = f.p(x, y)
    draw(f.canvas, circle(cx, cy, f.s(0.16) + 1.5), INK)
    draw(f.canvas, circle(cx, cy, f.s(0.16)), colour)
    draw(f.canvas, rbox(cx + f.s(0.06), cy + f.s(0.01), f.s(0.08), f.s(0.05), f.s(0.04)), hexc("2a3040"))
    draw(f.canvas, circle(cx - f.s(0.05), cy - f.s(0.07), f.s(0.04)), hexc("ffffff", 0.6))


def draw_body(car, armour, damage):
    """One body sprite: the car's shell with its armour level's plates, dented by `damage`."""
    f = Frame(4.0, 2.2)
    c = f.canvas
    outline = body_outline(car)
    paint = car["paint"]
    if damage:
        paint = mixc(paint, hexc("6a6060"), 0.18 * damage)
    top = f.p(0, 0.9)[1]
    bottom = f.p(0, -0.3)[1]
    # soft shadow under the shell
    draw(c, ellipse(*f.p(0, -0.32), f.s(1.6), f.s(0.08)), hexc("000000", 0.25), soft=4)
    outlined_poly(f, outline, shaded(mixc(paint, hexc("ffffff"), 0.25), car["shade"], top, bottom))
    # lower chassis band and sills
    draw(c, polygon(f.pts([(-1.45, -0.26), (1.45, -0.26), (1.5, -0.1), (-1.5, -0.1)])), car["trim"])
    # wheel wells: the wheels are drawn in front of the body, over a dark well cut to the shell
    shell = polygon(f.pts(outline))[0]
    for wx, wy in (car["rear"], car["front"]):
        cx, cy = f.p(wx - car["body_at"][0], wy - car["body_at"][1])
        for grow, paint_well in ((0.13, INK), (0.09, mixc(car["trim"], hexc("000000"), 0.45))):
            well = circle(cx, cy, f.s(car["wheel_r"] + grow))
            draw(c, ((lambda a, b: lambda x, y: max(a(x, y), b(x, y)))(well[0], shell), well[1]), paint_well)
    # the cab window with the driver's helmet behind it
    win = cab_window(car)
    outlined_poly(f, win, shaded(mixc(car["glass"], hexc("ffffff"), 0.3), car["glass"], f.p(0, 0.8)[1], f.p(0, 0.35)[1]),
                  0.03)
    wx = sum(p[0] for p in win) / len(win)
    wy = sum(p[1] for p in win) / len(win)
    helmet(f, wx - 0.05, wy + 0.02, car["accent"])
    draw(c, polygon(f.pts([(win[0][0] + 0.1, win[0][1] + 0.05), (win[0][0] + 0.25, win[0][1] + 0.05),
                           (win[3][0] + 0.25, win[3][1] - 0.06), (win[3][0] + 0.12, win[3][1] - 0.06)])),
         hexc("ffffff", 0.35))
    # a highlight along the shoulder
    sh = [(p[0], p[1] - 0.07) for p in outline if p[1] > 0.15 and abs(p[0]) < 1.5]
    if len(sh) >= 2:
        segs = [(*f.p(*a), *f.p(*b)) for a, b in zip(sh, sh[1:]) if abs(a[0] - b[0]) > 0.3]
        if segs:
            draw(c, capsules(segs, f.s(0.025)), hexc("ffffff", 0.35))
    # headlight and tail light
    front = max(outline, key=lambda p: p[0])
    hx, hy = f.p(front[0] - 0.12, front[1] + 0.08)
    draw(c, circle(hx, hy, f.s(0.09) + 1.5), INK)
    draw(c, circle(hx, hy, f.s(0.09)), hexc("fff2a0"))
    draw(c, circle(hx, hy, f.s(0.2)), hexc("fff2a0", 0.25), soft=3)
    rear = min(outline, key=lambda p: p[0])
    tx, ty = f.p(rear[0] + 0.1, rear[1] + 0.1)
    draw(c, rbox(tx, ty, f.s(0.05), f.s(0.08), 2), hexc("ff3b30"))
    # style details
    st = car["style"]
    if st == "buggy":
        bars = [(-0.72, 0.3, -0.5, 0.9), (-0.5, 0.9, 0.42, 0.86), (0.42, 0.86, 0.62, 0.32)]
        draw(c, capsules([(*f.p(a, b), *f.p(cc, d)) for a, b, cc, d in bars], f.s(0.05)), INK)
        draw(c, capsules([(*f.p(a, b), *f.p(cc, d)) for a, b, cc, d in bars], f.s(0.03)), hexc("8a8494"))
    elif st == "pickup":
        draw(c, polygon(f.pts([(-1.65, 0.34), (-0.5, 0.34), (-0.5, 0.44), (-1.65, 0.44)])), car["trim"])
        for x in (-1.4, -1.05, -0.7):
            draw(c, rbox(*f.p(x, 0.12), f.s(0.03), f.s(0.16), 2), car["shade"])
    elif st == "alien":
        for x in (-1.1, -0.6, 0.9, 1.3):
            draw(c, circle(*f.p(x, -0.02), f.s(0.07)), hexc("c8ffe8"))
            draw(c, circle(*f.p(x, -0.02), f.s(0.16)), mixc(car["accent"], hexc("ffffff", 0.0), 0.5), soft=4)
        draw(c, capsules([(*f.p(-1.3, 0.12), *f.p(1.4, 0.08))], f.s(0.025)), car["accent"])
    elif st == "dragon":
        for i in range(5):
            x = -1.2 + i * 0.5
            draw(c, polygon(f.pts([(x, 0.4 + (0.45 if i == 2 else 0.0)), (x + 0.15, 0.62), (x + 0.3, 0.4)]))
                 if i != 2 else polygon(f.pts([(x, 0.9), (x + 0.15, 1.08), (x + 0.3, 0.92)])), car["accent"])
        draw(c, polygon(f.pts([(1.3, 0.2), (1.75, 0.05), (1.3, 0.0)])), hexc("fff4dc"))
    else:
        for x in (-1.3, -0.9, 0.9, 1.3):
            bolt(f, x, 0.25)
        draw(c, rbox(*f.p(-1.1, 0.52), f.s(0.28), f.s(0.06), 2), car["trim"])
    # armour plates by level: side plate, cage, bumper, roof plate, spikes, gold trim
    plate = mixc(hexc("9aa0aa"), hexc("5d6470"), 0.3)
    if armour >= 1:
        outlined_poly(f, [(-0.9, -0.08), (0.9, -0.08), (0.85, 0.22), (-0.85, 0.22)],
                      shaded(hexc("c2c8d2"), plate, f.p(0, 0.22)[1], f.p(0, -0.08)[1]), 0.03)
        for x in (-0.75, -0.25, 0.25, 0.75):
            bolt(f, x, 0.07)
    if armour >= 2:
        outlined_poly(f, [(front[0] - 0.02, -0.22), (front[0] + 0.14, -0.1), (front[0] + 0.1, 0.12), (front[0] - 0.1, 0.1)],
                      plate, 0.03)
        outlined_poly(f, [(rear[0] + 0.02, -0.22), (rear[0] - 0.12, -0.1), (rear[0] - 0.1, 0.12), (rear[0] + 0.1, 0.1)],
                      plate, 0.03)
    if armour >= 3:
        ys = max(p[1] for p in win) + 0.06
        outlined_poly(f, [(win[3][0] - 0.05, ys - 0.06), (win[2][0] + 0.05, ys - 0.06), (win[2][0] + 0.02, ys + 0.04),
                          (win[3][0] - 0.02, ys + 0.04)], plate, 0.03)
    if armour >= 4:
        for x in (-0.6, 0.0, 0.6):
            draw(c, capsules([(*f.p(x, 0.22), *f.p(x, -0.08))], f.s(0.022)), INK)
    if armour >= 5:
        gold = hexc("ffcf40")
        draw(c, capsules([(*f.p(-0.88, 0.2), *f.p(0.85, 0.2)), (*f.p(-0.88, -0.06), *f.p(0.88, -0.06))], f.s(0.025)),
             gold)
    if armour >= 6:
        for x in (-0.7, -0.35, 0.0, 0.35, 0.7):
            draw(c, polygon(f.pts([(x - 0.07, 0.22), (x, 0.34), (x + 0.07, 0.22)])), hexc("d8dde6"))
    # damage: dents, scratches, cracks, soot
    if damage:
        rng = random.Random("%s-%d-%d" % (car["name"], armour, damage))
        for _ in range(5 * damage):
            x = rng.uniform(-1.3, 1.3)
            y = rng.uniform(-0.15, 0.3)
            draw(c, ellipse(*f.p(x, y), f.s(rng.uniform(0.05, 0.12)), f.s(rng.uniform(0.03, 0.06))),
                 hexc("3a3030", 0.45))
        for _ in range(4 * damage):
            x = rng.uniform(-1.2, 1.2)
            y = rng.uniform(-0.1, 0.3)
            a = rng.uniform(-0.5, 0.5)
            l = rng.uniform(0.12, 0.28)
            draw(c, capsules([(*f.p(x, y), *f.p(x + l * math.cos(a), y + l * math.sin(a)))], 1.0), hexc("f4ece0", 0.7))
        # a cracked window
        cx, cy = f.p(wx + 0.15, wy + 0.05)
        segs = []
        for k in range(3 + 2 * damage):
            a = k * 2.4 + 0.3
            segs.append((cx, cy, cx + math.cos(a) * f.s(0.18), cy + math.sin(a) * f.s(0.14)))
        draw(c, capsules(segs, 0.9), hexc("ffffff", 0.8))
    if damage == 2:
        rng = random.Random("%s-soot-%d" % (car["name"], armour))
        for _ in range(7):
            draw(c, circle(*f.p(rng.uniform(-1.2, 1.3), rng.uniform(-0.2, 0.5)), f.s(rng.uniform(0.1, 0.22))),
                 hexc("1a1416", 0.35), soft=3)
        # a panel hanging off
        outlined_poly(f, [(0.95, 0.0), (1.35, -0.04), (1.3, -0.26), (0.98, -0.2)], hexc("6d6a70"), 0.03)
    return c


# ---------------------------------------------------------------- wheels

def draw_wheel(car, kind, blur):
    r = car["wheel_r"]
    f = Frame(2 * r + 0.12, 2 * r + 0.12)
    c = f.canvas
    cx, cy = f.p(0, 0)
    R = f.s(r)
    tyre = hexc("26222c")
    draw(c, circle(cx, cy, R), INK)
    draw(c, circle(cx, cy, R - 1.5), tyre)
    # tread blocks (blur smears them into a ring)
    teeth = 10 + kind * 2
    if blur == 0:
        for k in range(teeth):
            a = 2 * math.pi * k / teeth
            draw(c, rbox(cx + math.cos(a) * (R - 3), cy + math.sin(a) * (R - 3), f.s(0.05), f.s(0.035), 1.5,
                         math.degrees(a)), hexc("3d3844"))
    else:
        draw(c, ring(cx, cy, R - 4, 3), hexc("3d3844", 0.8))
    rim_r = R * (0.5 + 0.03 * kind)
    rim = car["rim"]
    if kind >= 5:
        rim = mixc(rim, hexc("ffcf40"), 0.6)
    draw(c, circle(cx, cy, rim_r + 1.5), INK)
    draw(c, circle(cx, cy, rim_r), shaded(mixc(rim, hexc("ffffff"), 0.4), mixc(rim, INK, 0.3), cy - rim_r, cy + rim_r))
    spokes = 3 + kind
    if blur < 2:
        alpha = 1.0 if blur == 0 else 0.35
        segs = []
        for k in range(spokes):
            a = 2 * math.pi * k / spokes + 0.2
            segs.append((cx, cy, cx + math.cos(a) * rim_r * 0.85, cy + math.sin(a) * rim_r * 0.85))
        draw(c, capsules(segs, max(1.4, f.s(0.025))), mixc(INK, hexc("000000", 0.0), 1 - alpha))
        if blur == 1:
            draw(c, ring(cx, cy, rim_r * 0.6, rim_r * 0.5), mixc(rim, hexc("ffffff", 0.0), 0.6))
    else:
        draw(c, ring(cx, cy, rim_r * 0.55, rim_r * 0.7), hexc("ffffff", 0.25))
        for k in range(3):
            a = k * 2.1
            draw(c, capsules([(cx + math.cos(a) * rim_r * 0.3, cy + math.sin(a) * rim_r * 0.3,
                               cx + math.cos(a + 0.9) * rim_r * 0.9, cy + math.sin(a + 0.9) * rim_r * 0.9)], 1.2),
                 hexc("ffffff", 0.35))
    draw(c, circle(cx, cy, f.s(0.06) + 1), INK)
    draw(c, circle(cx, cy, f.s(0.06)), car["accent"] if kind % 2 else hexc("8a8494"))
    if blur:
        draw(c, ring(cx, cy, R - 1, 2), hexc("ffffff", 0.12 * blur))
    return c


# ---------------------------------------------------------------- fitted parts

def draw_turbo(car, level):
    """The nitro bottles on the back: more and bigger with the level, blue to gold."""
    f = Frame(0.9, 0.7)
    c = f.canvas
    tint = mixc(hexc("3fb6ff"), hexc("ffcf40"), level / 6.0)
    count = 1 + level // 3
    for k in range(count):
        y = -0.12 + 0.16 * k
        L = 0.34 + 0.04 * level
        outlined_poly(f, [(-L / 2, y - 0.07), (L / 2, y - 0.07), (L / 2 + 0.06, y), (L / 2, y + 0.07), (-L / 2, y + 0.07)],
                      shaded(mixc(tint, hexc("ffffff"), 0.5), tint, f.p(0, y + 0.07)[1], f.p(0, y - 0.07)[1]), 0.025)
        draw(c, rbox(*f.p(-L / 2 + 0.06, y), f.s(0.025), f.s(0.06), 1), INK)
    # the nozzle
    outlined_poly(f, [(-0.42, -0.06), (-0.28, -0.09), (-0.28, 0.09), (-0.42, 0.06)], hexc("5d5666"), 0.02)
    return c


def draw_absorber(car, kind):
    """Two coil-overs from the body down to the hubs, one per wheel."""
    r = car["wheel_r"]
    span = car["front"][0] - car["rear"][0]
    f = Frame(span + 0.6, 1.0)
    c = f.canvas
    coil = mixc(hexc("ff8a1e"), hexc("3fb6ff"), kind / 6.0) if kind else hexc("9aa0aa")
    for wx in (-span / 2, span / 2):
        top = (wx * 0.85, 0.32)
        bot = (wx, -0.25)
        draw(c, capsules([(*f.p(*top), *f.p(*bot))], f.s(0.05)), INK)
        draw(c, capsules([(*f.p(*top), *f.p(*bot))], f.s(0.032)), hexc("d8d4de"))
        turns = 5 + kind
        segs = []
        for k in range(turns):
            t0 = (k + 0.15) / turns
            t1 = (k + 0.65) / turns
            ax = top[0] + (bot[0] - top[0]) * t0
            ay = top[1] + (bot[1] - top[1]) * t0
            bx = top[0] + (bot[0] - top[0]) * t1
            by = top[1] + (bot[1] - top[1]) * t1
            segs.append((*f.p(ax - 0.07, ay), *f.p(bx + 0.07, by)))
        draw(c, capsules(segs, f.s(0.022) + 1), INK)
        draw(c, capsules(segs, f.s(0.022)), coil)
    del r
    return c


def draw_weapon(car, kind):
    """The rocket pod on the roof: longer, with more tubes, as the weapon level grows."""
    f = Frame(1.3, 0.6)
    c = f.canvas
    tubes = 1 + (kind + 1) // 3
    L = 0.55 + 0.05 * kind
    body = mixc(hexc("5d6470"), hexc("2b2733"), 0.3)
    outlined_poly(f, [(-0.1, -0.2), (0.1, -0.2), (0.05, -0.05), (-0.05, -0.05)], hexc("5d5666"), 0.025)
    for k in range(tubes):
        y = -0.02 + 0.1 * k
        outlined_poly(f, [(-L / 2, y - 0.045), (L / 2, y - 0.045), (L / 2, y + 0.045), (-L / 2, y + 0.045)],
                      shaded(hexc("aab0ba"), body, f.p(0, y + 0.045)[1], f.p(0, y - 0.045)[1]), 0.02)
        draw(c, circle(*f.p(L / 2, y), f.s(0.035)), hexc("d6413a"))
    if kind >= 4:
        draw(c, rbox(*f.p(-L / 2 + 0.1, 0.05 * tubes), f.s(0.08), f.s(0.03), 2), car["accent"])
    return c


def draw_engine(car, level):
    """The engine block showing through the hood: bigger blower and pipes with the level."""
    f = Frame(0.9, 0.8)
    c = f.canvas
    metal = mixc(hexc("9aa0aa"), hexc("ffcf40"), max(0, level - 3) / 3.0)
    outlined_poly(f, [(-0.3, -0.2), (0.3, -0.2), (0.3, 0.0), (-0.3, 0.0)],
                  shaded(hexc("c2c8d2"), hexc("5d6470"), f.p(0, 0.0)[1], f.p(0, -0.2)[1]), 0.025)
    h = 0.06 + 0.035 * level
    outlined_poly(f, [(-0.18, 0.0), (0.18, 0.0), (0.14, h), (-0.14, h)],
                  shaded(mixc(metal, hexc("ffffff"), 0.4), metal, f.p(0, h)[1], f.p(0, 0)[1]), 0.025)
    for k in range(min(level, 4)):
        x = -0.2 + 0.13 * k
        draw(c, capsules([(*f.p(x, -0.05), *f.p(x - 0.12, -0.3))], f.s(0.03) + 1), INK)
        draw(c, capsules([(*f.p(x, -0.05), *f.p(x - 0.12, -0.3))], f.s(0.03)), hexc("d8d4de"))
    if level >= 2:
        draw(c, rbox(*f.p(0, h + 0.04), f.s(0.16), f.s(0.03), 2), INK)
    return c


def draw_ram(car, part, level, damage):
    """Ram part 0 front plough, 1 roof spikes, 2 rear spikes, 3 side blade."""
    f = Frame(0.9, 0.8)
    c = f.canvas
    steel = mixc(hexc("c2c8d2"), hexc("ffcf40"), 0.5 * level)
    if damage:
        steel = mixc(steel, hexc("6a5a50"), 0.25 * damage)
    edge = 0.025
    if part == 0:
        outlined_poly(f, [(-0.2, -0.3), (0.12, -0.3), (0.32, 0.0), (0.12, 0.3), (-0.2, 0.3)],
                      shaded(mixc(steel, hexc("ffffff"), 0.4), steel, f.p(0, 0.3)[1], f.p(0, -0.3)[1]), edge)
        for y in (-0.18, 0.0, 0.18):
            outlined_poly(f, [(0.2, y - 0.06), (0.38 + 0.06 * level, y), (0.2, y + 0.06)], hexc("e8ecf2"), edge)
    elif part == 1:
        for k in range(3 + level):
            x = -0.3 + 0.6 * k / (2 + level)
            outlined_poly(f, [(x - 0.07, -0.1), (x, 0.18 + 0.06 * level), (x + 0.07, -0.1)], steel, edge)
        outlined_poly(f, [(-0.36, -0.16), (0.36, -0.16), (0.36, -0.08), (-0.36, -0.08)], hexc("5d6470"), edge)
    elif part == 2:
        outlined_poly(f, [(0.15, -0.25), (-0.1, -0.25), (-0.1, 0.25), (0.15, 0.25)], steel, edge)
        for y in (-0.15, 0.0, 0.15):
            outlined_poly(f, [(-0.1, y - 0.05), (-0.3 - 0.06 * level, y), (-0.1, y + 0.05)], hexc("e8ecf2"), edge)
    else:
        cx, cy = f.p(0, 0)
        R = f.s(0.22 + 0.03 * level)
        teeth = 12
        pts = []
        for k in range(teeth * 2):
            a = math.pi * k / teeth
            rr = R if k % 2 == 0 else R * 0.78
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        sdf, box = polygon(pts)
        draw(c, (lambda x, y: sdf(x, y) - 1.6, box), INK)
        draw(c, (sdf, box), steel)
        draw(c, circle(cx, cy, R * 0.25), hexc("5d6470"))
    if damage:
        rng = random.Random("ram-%s-%d-%d-%d" % (car["name"], part, level, damage))
        for _ in range(3 * damage):
            draw(c, circle(*f.p(rng.uniform(-0.25, 0.25), rng.uniform(-0.2, 0.2)), f.s(0.03)), hexc("3a2a20", 0.5))
    return c


DECAL_COLOURS = [hexc("ff8a1e"), hexc("ffd23c"), hexc("ffffff"), hexc("1fb5a8")]


def draw_decal(car, body_class, decal, damage):
    """Decal 0 flames, 1 racing stripes, 2 a number roundel, 3 a star; placed for the body class."""
    f = Frame(2.0, 0.6)
    c = f.canvas
    colour = DECAL_COLOURS[decal]
    alpha = 1.0 - 0.25 * damage
    colour = (colour[0], colour[1], colour[2], alpha)
    shift = -0.1 * body_class
    if decal == 0:
        for k in range(4):
            x0 = -0.6 + shift + 0.22 * k
            pts = [(x0, -0.12), (x0 + 0.5, -0.05 + 0.02 * k), (x0 + 0.3, 0.0), (x0 + 0.62, 0.08 - 0.02 * k), (x0 + 0.15, 0.1)]
            draw(c, polygon(f.pts(pts)), mixc(colour, hexc("d6413a", alpha), k / 4.0))
    elif decal == 1:
        for y in (-0.06, 0.05):
            draw(c, rbox(*f.p(shift, y), f.s(0.85), f.s(0.03), 2), colour)
    elif decal == 2:
        cx, cy = f.p(shift, 0)
        draw(c, circle(cx, cy, f.s(0.17) + 1.5), INK)
        draw(c, circle(cx, cy, f.s(0.17)), (1, 1, 1, alpha))
        gs.draw_text(c, str(body_class + 1), cx, cy, f.s(0.2), (0.1, 0.07, 0.12, alpha), weight=3.5)
    else:
        cx, cy = f.p(shift, 0)
        pts = []
        for k in range(10):
            a = math.pi / 2 + math.pi * k / 5
            rr = f.s(0.17) if k % 2 == 0 else f.s(0.07)
            pts.append((cx + math.cos(a) * rr, cy - math.sin(a) * rr))
        draw(c, polygon(pts), colour)
    if damage:
        rng = random.Random("decal-%d-%d-%d" % (body_class, decal, damage))
        for _ in range(6 * damage):
            x, y = f.p(rng.uniform(-0.8, 0.8), rng.uniform(-0.15, 0.15))
            draw(c, capsules([(x, y, x + rng.uniform(-6, 6), y + rng.uniform(-2, 2))], 1.2), hexc("3a3030", 0.6))
    return c


ROCKET_PAINT = {1: hexc("d6413a"), 2: hexc("3f8fd8"), 3: hexc("4fb04a"), 4: hexc("ffcf40")}


def draw_rocket(kind):
    """A rocket pointing forward (+x): bigger fins and a hotter warhead with the weapon's grade."""
    f = Frame(0.9, 0.4)
    c = f.canvas
    paint = ROCKET_PAINT[kind]
    L = 0.5 + 0.04 * kind
    fin = 0.08 + 0.025 * kind
    outlined_poly(f, [(-L / 2, -0.06 - fin), (-L / 2 + 0.14, -0.05), (-L / 2 + 0.14, 0.05), (-L / 2, 0.06 + fin)],
                  mixc(paint, INK, 0.3), 0.02)
    outlined_poly(f, [(-L / 2, -0.055), (L / 2 - 0.1, -0.055), (L / 2, 0.0), (L / 2 - 0.1, 0.055), (-L / 2, 0.055)],
                  shaded(hexc("f4f1ec"), hexc("a8a4ae"), f.p(0, 0.055)[1], f.p(0, -0.055)[1]), 0.02)
    draw(c, polygon(f.pts([(L / 2 - 0.1, -0.055), (L / 2, 0.0), (L / 2 - 0.1, 0.055)])), paint)
    draw(c, rbox(*f.p(-0.02, 0), f.s(0.025), f.s(0.05), 1), paint)
    draw(c, circle(*f.p(-L / 2 - 0.05, 0), f.s(0.06)), hexc("ffd23c", 0.9), soft=3)
    draw(c, circle(*f.p(-L / 2 - 0.04, 0), f.s(0.03)), hexc("fff4dc"))
    return c


def draw_pilot(car):
    f = Frame(0.7, 0.9)
    c = f.canvas
    outlined_poly(f, [(-0.16, -0.35), (0.16, -0.35), (0.14, 0.05), (-0.14, 0.05)], car["accent"], 0.03)
    helmet(f, 0.0, 0.2, car["accent"])
    for sx in (-1, 1):
        draw(c, capsules([(*f.p(0.12 * sx, 0.0), *f.p(0.28 * sx, -0.18))], f.s(0.045)), INK)
    return c


# ---------------------------------------------------------------- the templates

# Where each fitted part sits, in the car's frame (x forward, y up).
def part_places(car):
    rear_x, wheel_y = car["rear"]
    front_x = car["front"][0]
    bx, by = car["body_at"]
    outline = body_outline(car)
    nose = max(p[0] for p in outline)
    tail = min(p[0] for p in outline)
    roof = max(p[1] for p in outline)
    return dict(body=(bx, by), turbo=(tail - 0.05, by + 0.05), absorber=(0.0, by - 0.05),
                engine=(nose - 0.75, by + 0.34), weapon=(-0.1, by + roof + 0.12), pilot=(-0.05, by + 0.55),
                turbo_point=(tail - 0.3, by + 0.05), ram=(nose + 0.05, by + 0.1),
                rams=[(nose + 0.12, 0.0), (0.0, roof + 0.1), (tail - 0.12, 0.0), (0.05, -0.05)],
                decal=(-0.05, 0.1), rear=(rear_x, wheel_y), front=(front_x, wheel_y))


def hull_points(car):
    """The hull: the body's outline lifted clear of the wheels' arches at full compression."""
    bx, by = car["body_at"]
    r = car["wheel_r"]
    travel = 0.25
    rear_x, wheel_y = car["rear"]
    front_x = car["front"][0]
    arch = wheel_y + r + travel + 0.04
    outline = [(x + bx, y + by) for x, y in body_outline(car)]
    bottom = min(y for _, y in outline) + 0.02
    upper = [p for p in outline if p[1] > arch + 0.01]
    nose = max(p[0] for p in outline)
    tail = min(p[0] for p in outline)
    gap = 0.06
    lower = [(tail + 0.05, arch), (rear_x + r + gap, arch), (rear_x + r + gap, bottom), (front_x - r - gap, bottom),
             (front_x - r - gap, arch), (nose - 0.05, arch)]
    upper.sort(key=lambda p: -p[0])
    return [[round(x, 3), round(y, 3)] for x, y in lower + upper]


def sprite(collection, name, order, enabled=True):
    component = {"type": "CollectionSprite", "collection": collection, "sprite": name, "sortingOrder": order}
    if not enabled:
        component["enabled"] = False
    return component


# The physics layers the cars are told apart by; core/GameLayers.h names the same for the code.
CAR_LAYER = "Car"  # the player car, and an opponent's wheels once thrown off
ENEMY_LAYER = "EnemyCar"  # an opponent, every part of it
WHEELS_LAYER = "Wheels"  # the player car's wheels


def template(number):
    car = CARS[number]
    col = "car%d" % number
    look = 0 if car["upgradable"] else BUILT_LOOK
    places = part_places(car)
    at = lambda key: [round(places[key][0], 3), round(places[key][1], 3), 0]
    values = TEMPLATE_VALUES[number]

    def wheel(name, key):
        return {"name": name, "tag": "CarMainChild", "layer": WHEELS_LAYER, "position": at(key),
                "components": [{"type": "Rigidbody2D", "mass": values["wheel_mass"]},
                               {"type": "CircleCollider2D", "radius": car["wheel_r"],
                                "sharedMaterial": {"friction": values["friction"], "bounciness": 0.5}},
                               {"type": "WheelComponent"},
                               sprite(col, "wheel%d.0" % look, 14)]}

    rams = []
    for i in range(4):
        x, y = places["rams"][i]
        rams.append({"name": "Ram%d" % i, "position": [round(x, 3), round(y, 3), 0],
                     "components": [sprite(col, "ram%d%d0" % (i, 1), 12, enabled=not car["upgradable"])]})
    body_children = [{"name": "Decal", "position": [places["decal"][0], places["decal"][1], 0],
                      "components": [sprite(col, "decal0.0.0", 11, enabled=False)]}] if car["upgradable"] else []
    body_children += rams
    engines = [{"name": "Engine%d" % k, "components": [sprite(col, "engine%d" % k, 9, enabled=(k == look))]}
               for k in LEVELS]
    children = [
        {"name": "Hull", "tag": "CarMainChild", "layer": CAR_LAYER,
         "components": [{"type": "PolygonCollider2D", "points": hull_points(car)}]},
        {"name": "Body0", "tag": "CarMainChild", "layer": CAR_LAYER, "position": at("body"),
         "components": [sprite(col, "body%d.0" % look, 10)], "children": body_children},
        wheel("RearWheel", "rear"),
        wheel("FrontWheel", "front"),
        {"name": "Absorbers", "position": at("absorber"), "components": [sprite(col, "absorber%d" % look, 2)]},
        {"name": "Turbo", "position": at("turbo"), "components": [sprite(col, "turbo%d" % look, 8)]},
        {"name": "Engine", "position": at("engine"), "children": engines},
        {"name": "Weapon", "position": at("weapon"), "components": [sprite(col, "weapon%d" % look, 9)]},
        {"name": "Player", "position": at("pilot"), "components": [sprite(col, "pilot", 3)]},
        {"name": "turboTransform", "position": at("turbo_point"), "rotation": 90},
        {"name": "Ram", "tag": "CarMainChild", "layer": CAR_LAYER, "position": at("ram"),
         "components": [{"type": "BoxCollider2D", "size": [0.24, 0.5]}, {"type": "RamTrigger"}]},
    ]
    controller = {
        "type": "Car2DController", "maxVelocityX": 70,
        "EngineModule": {"MaxSpeed": values["speed"], "Torque": values["torque"]},
        "SuspensionModule": {"isShake": True},
        "TurboModule": {"_forceMode": "Force", "barrel": {"UsageValue": 0.6, "Restore": True}},
        "WeaponModule": {"Whizbang": values["rocket"], "barrel": {"UsageValue": 1}},
    }
    skin = {
        "type": "NEWCar2DSkinerModule",
        "WheelSkin": {"WheelsSprites": ["RearWheel", "FrontWheel"]},
        "TurboSkin": {"TurboSprite": "Turbo"},
        "BodySkin": {"BodySprites": "Body0"},
        "engineSkin": {"EngineSprites": ["Engine%d" % k for k in LEVELS]},
        "TuningSkin": {"TuningSprites": ["Ram%d" % i for i in range(4)]},
        "AbsorsesSkin": {"AbsorsesSprites": "Absorbers"},
        "RocketSkin": {"WeaponSprite": "Weapon"},
    }
    if car["upgradable"]:
        skin["PaintsSkin"] = {"PaintsSprites": "Decal"}
    return {"name": "Car_Player_%d" % number, "tag": "CarMain", "layer": CAR_LAYER,
            "components": [{"type": "Rigidbody2D", "mass": values["body_mass"]}, controller, skin],
            "children": children}


# What the templates carry beyond the tables' start values (which the set-up copies over them).
TEMPLATE_VALUES = {
    0: dict(speed=1500, torque=220, body_mass=8, wheel_mass=1, friction=0.8, rocket="Whizbang"),
    1: dict(speed=1700, torque=250, body_mass=9, wheel_mass=1, friction=0.85, rocket="Whizbang"),
    2: dict(speed=1850, torque=230, body_mass=6, wheel_mass=0.8, friction=0.95, rocket="Whizbang"),
    3: dict(speed=1800, torque=280, body_mass=12, wheel_mass=1.5, friction=0.95, rocket="Whizbang"),
    4: dict(speed=1900, torque=300, body_mass=11, wheel_mass=1.2, friction=0.9, rocket="Whizbang"),
}


def rocket_template():
    """The weapon's rocket: a trigger on a weightless body, launched and steered by the race pool."""
    return {"name": "Whizbang", "active": False,
            "components": [{"type": "RocketScript"}, {"type": "Rigidbody2D", "mass": 0.5, "gravityScale": 0},
                           {"type": "BoxCollider2D", "isTrigger": True, "size": [0.6, 0.16]}],
            "children": [{"name": "Sprite", "components": [sprite("rockets", "game_rocket1", 15)]}]}


def template_text(number):
    return json.dumps(template(number), indent=1, sort_keys=False) + "\n"


# ---------------------------------------------------------------- writing

def sprite_jobs(number):
    """(name, drawer, args) of every sprite of car `number`."""
    car = CARS[number]
    jobs = []
    for a in LEVELS:
        for d in DAMAGE:
            jobs.append(("body%d.%d" % (a, d), "body", (number, a, d)))
    for w in LEVELS:
        for b in range(3):
            jobs.append(("wheel%d.%d" % (w, b), "wheel", (number, w, b)))
    for k in LEVELS:
        jobs.append(("turbo%d" % k, "turbo", (number, k)))
        jobs.append(("absorber%d" % k, "absorber", (number, k)))
        jobs.append(("weapon%d" % k, "weapon", (number, k)))
    for k in LEVELS:
        jobs.append(("engine%d" % k, "engine", (number, k)))
    for part in range(4):
        for level in range(2):
            for d in DAMAGE:
                jobs.append(("ram%d%d%d" % (part, level, d), "ram", (number, part, level, d)))
    if car["upgradable"]:
        for body_class in range(3):
            for decal in range(4):
                for d in DAMAGE:
                    jobs.append(("decal%d.%d.%d" % (body_class, decal, d), "decal", (number, body_class, decal, d)))
    jobs.append(("pilot", "pilot", (number,)))
    return jobs


DRAWERS = {"rocket": lambda _car, kind: draw_rocket(kind), "body": draw_body, "wheel": draw_wheel, "turbo": draw_turbo, "absorber": draw_absorber,
           "weapon": draw_weapon, "engine": draw_engine, "ram": draw_ram, "decal": draw_decal, "pilot": draw_pilot}


def render(job):
    kind, args = job
    return gs.png_bytes(DRAWERS[kind](CARS[args[0]], *args[1:]))


def main(argv):
    out = generated.Output("tools/gen_cars.py", argv)
    names = generated.args(argv) or ["car%d" % n for n in CARS]
    unknown = [n for n in names if n not in ["car%d" % k for k in CARS]]
    if unknown:
        print("unknown car(s): %s" % ", ".join(unknown), file=sys.stderr)
        return 2
    numbers = [int(n[3:]) for n in names]
    jobs = []
    for number in numbers:
        for name, kind, args in sprite_jobs(number):
            jobs.append((os.path.join(SPRITES_DIR, "car%d" % number, name + ".png"), kind, args))
    if not generated.args(argv):
        for kind in ROCKET_PAINT:
            jobs.append((os.path.join(SPRITES_DIR, "rockets", "game_rocket%d.png" % kind), "rocket", (0, kind)))
    workers = max(1, min(len(jobs), int(os.environ.get("GRAVELRUSH_JOBS") or os.cpu_count() or 1)))
    with multiprocessing.get_context("fork").Pool(workers) as pool:
        pictures = pool.map(render, [(kind, args) for _, kind, args in jobs], chunksize=4)
    for (path, _, _), data in zip(jobs, pictures):
        out.put(path, data)
    if not generated.args(argv):
        out.put_text(os.path.join(SPRITES_DIR, "rockets", "collection.json"), json.dumps({"pixelsPerUnit": PPU}, indent=2) + "\n")
        out.put_text(os.path.join(TEMPLATES_DIR, "Whizbang.json"), json.dumps(rocket_template(), indent=1) + "\n")
    for number in numbers:
        folder = os.path.join(SPRITES_DIR, "car%d" % number)
        out.put_text(os.path.join(folder, "collection.json"), json.dumps({"pixelsPerUnit": PPU}, indent=2) + "\n")
        out.put_text(os.path.join(TEMPLATES_DIR, "Car_Player_%d.json" % number), template_text(number))
        if not out.check:
            # Pictures of names the skin no longer uses go.
            wanted = {name + ".png" for name, _, _ in sprite_jobs(number)} | {"collection.json"}
            for stale in sorted(set(os.listdir(folder)) - wanted):
                os.remove(os.path.join(folder, stale))
            print("wrote content/sprites/car%d and content/templates/Car_Player_%d.json" % (number, number))
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
