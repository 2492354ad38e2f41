#!/usr/bin/python3
"""Draws and writes the level world: ground textures, the backdrop of every location, the
decoration strips, water, shadows and the pieces of the test track.

Written under content/ (the game reads them by name):

    sprites/ground/    ground_1 .. ground_6 (the soil of each pack, tiling both ways), top_1 .. top_6
                       (the sand, ash, snow ... edge laid over the ground), bridge (planks)
    sprites/parallax/  world_L_c: the backdrop layers of location L (c 1 near hills, 2 middle,
                       3 far skyline, 4 sky), world_6_3_1 and world_6_3_2 (the necropolis' two far layers),
                       planet, decor_L (the strip of trees, cacti, ... drifting before the hills)
    sprites/world/     shadow, water, splash, rover_body, rover_wheel
    templates/         Parallax, decor_1 .. decor_7, Shadow, WaterMesh, Splash, TestTrackTerrain
    settings/          CollorForParallax (the backdrop tints per pack)

Locations, as the packs are named: 1 Egypt (the desert, its pyramids and oases), 2 Pompeii (ruins
under the smoking mountain, ash over lava), 3 Antarctica (ice shelf, ice shards, penguins), 4
Transylvania (the graveyard under the castle), 5 the tournament (the coast at night under the great
planet), 6 Necropolis (the city of the dead, its tombs aglow at levels 4 to 6), 7 the coast by day.

The drawing primitives are tools/gen_sprites.py's. Nothing is random but seeded generators, so a
run writes the same bytes every time. From the repository root, standard library only:

    /usr/bin/python3 tools/gen_world.py            # write everything
    /usr/bin/python3 tools/gen_world.py --check    # exit 1 when a committed file differs
    /usr/bin/python3 tools/gen_world.py parallax3  # only what one group (ground, world, parallax) or
                                                   # one location's backdrop (parallax1 .. parallax7) needs
"""

import functools
import json
import math
import multiprocessing
import os
import random
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import gen_sprites as gs  # noqa: E402
import generated  # noqa: E402

ROOT = os.path.dirname(TOOLS)
CONTENT = os.path.join(ROOT, "content")
hexc, mixc, ramp, draw = gs.hexc, gs.mixc, gs.ramp, gs.draw


# ---------------------------------------------------------------- fast pixel helpers

def hash01(*keys):
    """A repeatable number in [0, 1) from integers."""
    h = 2166136261
    for k in keys:
        h = ((h ^ (k & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
        h ^= h >> 13
        h = (h * 1274126177) & 0xFFFFFFFF
    return (h & 0xFFFFFF) / float(0x1000000)


@functools.lru_cache(maxsize=None)
def lattice01(seed, x, y):
    """hash01 of one lattice corner; the noise asks each corner many times, so it is kept."""
    return hash01(seed, x, y)


def pnoise(x, y, period_x, period_y, seed):
    """Smooth value noise in [0, 1) that repeats every period_x by period_y lattice cells."""
    xi, yi = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - xi, y - yi
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    x0, x1 = xi % period_x, (xi + 1) % period_x
    y0, y1 = yi % period_y, (yi + 1) % period_y
    a = lattice01(seed, x0, y0)
    b = lattice01(seed, x1, y0)
    c = lattice01(seed, x0, y1)
    d = lattice01(seed, x1, y1)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy


def fbm(x, y, w, h, cells, seed, octaves=3):
    """Tiling fractal noise over a w × h picture, `cells` lattice cells across at the first octave."""
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        n = cells * (2 ** o)
        total += pnoise(x / w * n, y / h * n, n, max(1, int(round(n * h / w))), seed + o * 101) * amp
        norm += amp
        amp *= 0.5
    return total / norm


def fill(canvas, paint):
    """Every pixel from paint(x, y) -> colour (pixel centres)."""
    w = canvas.w
    for y in range(canvas.h):
        row = y * w
        for x in range(w):
            canvas.px[row + x] = list(paint(x + 0.5, y + 0.5))


class Scaled:
    """A picture drawn `k` times finer than the coordinates it is drawn in: what a layer shows large
    (a moon, a plume of smoke) keeps smooth edges on screen instead of showing its pixels."""

    def __init__(self, canvas, k):
        self.canvas, self.k = canvas, k
        self.w, self.h = canvas.w // k, canvas.h // k

    def shade(self, sdf, paint, box, soft=0.0):
        k = self.k
        finer = paint if not callable(paint) else (lambda x, y: paint(x / k, y / k))
        self.canvas.shade(lambda x, y: sdf(x / k, y / k) * k, finer, tuple(v * k for v in box), soft * k)


def silhouette(canvas, height, paint, x0=0, x1=None):
    """Fills below y = height(x) (y down), column by column, with a smooth top edge; `paint` is a
    colour or paint(x, y, depth) with depth the pixels below the edge."""
    solid = not callable(paint)
    if isinstance(canvas, Scaled):
        k = canvas.k
        silhouette(canvas.canvas, lambda x: height(x / k) * k,
                   paint if solid else (lambda x, y, d: paint(x / k, y / k, d / k)), x0 * k,
                   None if x1 is None else x1 * k)
        return
    x1 = canvas.w if x1 is None else x1
    for x in range(max(0, x0), min(canvas.w, x1)):
        top = height(x + 0.5)
        start = max(0, int(math.floor(top)))
        for y in range(start, canvas.h):
            cover = min(1.0, max(0.0, y + 1.0 - top))
            if cover <= 0.0:
                continue
            colour = paint if solid else paint(x + 0.5, y + 0.5, y + 0.5 - top)
            canvas.blend(x, y, colour, cover)


def wrapped(canvas, shape_at, x, y, paint, soft=0.0, margin=0.0):
    """Draws a shape and its copies one picture over on each side, so the picture tiles."""
    for dx in (-canvas.w, 0, canvas.w):
        for dy in (-canvas.h, 0, canvas.h):
            sx, sy = x + dx, y + dy
            if -margin <= sx <= canvas.w + margin and -margin <= sy <= canvas.h + margin:
                draw(canvas, shape_at(sx, sy), paint, soft=soft)


def waves(x, period, terms):
    """A sum of sines that repeats every `period` pixels: terms of (amplitude, whole cycles, phase)."""
    return sum(a * math.sin(2 * math.pi * k * x / period + p) for a, k, p in terms)


# ---------------------------------------------------------------- the packs' ground

# Per pack: soil colours (light, dark), stones, edge colours (top, body, shade), tuft shape.
GROUND = {
    1: dict(soil=("e2b36e", "c18a48"), stones=("a9713c", "f3d39a", "8c5a30"),
            edge=("fbe3a6", "efc77a", "c9964e"), tufts="crust"),
    2: dict(soil=("40342f", "231b19"), stones=("ff7a2a", "15100f", "5e4a42"),
            edge=("7a6d68", "544a46", "2e2624"), tufts="ash"),
    3: dict(soil=("7b8fae", "56698a"), stones=("b8d4ee", "3f4f6c", "9bb4d4"),
            edge=("ffffff", "e4f0fb", "a9c4e2"), tufts="snow"),
    4: dict(soil=("56434c", "392b33"), stones=("d9d0bd", "241a20", "7d6a70"),
            edge=("8e9a4c", "65712f", "3e4620"), tufts="dead"),
    5: dict(soil=("d6b27c", "b48b58"), stones=("f4e4cc", "e48f7c", "9c7448"),
            edge=("f7e2ae", "e6c88a", "b89260"), tufts="beach"),
    6: dict(soil=("4e4a5c", "2e2b3a"), stones=("cfc8b4", "1c1a24", "6a6478"),
            edge=("b4ae9c", "8a8474", "4e4a44"), tufts="slab"),
}


def ground_texture(pack):
    g = GROUND[pack]
    light, dark = hexc(g["soil"][0]), hexc(g["soil"][1])
    size = 256
    c = gs.Canvas(size, size)
    seed = 1000 + pack
    fill(c, lambda x, y: mixc(light, dark, 0.15 + 0.85 * fbm(x, y, size, size, 4, seed)))
    rng = random.Random("ground-%d" % pack)
    stone_hi, stone_lo, stone_mid = (hexc(s) for s in g["stones"])
    # strata: soft darker bands that wander (they tile: whole cycles across)
    for k in range(3):
        base = rng.uniform(0, size)
        terms = [(rng.uniform(4, 9), rng.randint(1, 3), rng.uniform(0, 6.3)),
                 (rng.uniform(2, 4), rng.randint(4, 6), rng.uniform(0, 6.3))]
        for x in range(size):
            yc = base + waves(x + 0.5, size, terms)
            for dy in range(-3, 4):
                y = int(math.floor(yc)) + dy
                c.blend(x, y % size, dark, 0.18 * (1 - abs(dy) / 4.0))
    # stones: a shaded lump with a light top, copied across the edges so the tile repeats
    for _ in range(46):
        x, y = rng.uniform(0, size), rng.uniform(0, size)
        rx, ry = rng.uniform(4, 11), rng.uniform(3, 7)
        wrapped(c, lambda sx, sy: gs.ellipse(sx, sy + 1.5, rx + 1, ry + 1), x, y, hexc("000000", 0.28), soft=1.5,
                margin=16)
        wrapped(c, lambda sx, sy: gs.ellipse(sx, sy, rx, ry), x, y, stone_mid, margin=16)
        wrapped(c, lambda sx, sy: gs.ellipse(sx - rx * 0.2, sy - ry * 0.35, rx * 0.55, ry * 0.4), x, y,
                mixc(stone_mid, stone_hi, 0.7), margin=16)
    for _ in range(260):
        x, y = rng.uniform(0, size), rng.uniform(0, size)
        colour = rng.choice([stone_hi, stone_lo, stone_mid])
        wrapped(c, lambda sx, sy: gs.circle(sx, sy, rng.uniform(0.8, 1.8)), x, y, mixc(colour, light, 0.25),
                margin=4)
    if pack == 2:
        # glowing cracks in the lava rock under the ash
        for _ in range(7):
            x, y = rng.uniform(0, size), rng.uniform(0, size)
            pts = [(x, y)]
            for _ in range(5):
                x += rng.uniform(8, 20)
                y += rng.uniform(-10, 10)
                pts.append((x, y))
            segs = [(a[0], a[1], b[0], b[1]) for a, b in zip(pts, pts[1:])]
            for dx in (-size, 0):
                moved = [(ax + dx, ay, bx + dx, by) for ax, ay, bx, by in segs]
                for dy in (-size, 0, size):
                    shifted = [(ax, ay + dy, bx, by + dy) for ax, ay, bx, by in moved]
                    draw(c, gs.capsules(shifted, 2.6), hexc("ff5a14", 0.45), soft=3)
                    draw(c, gs.capsules(shifted, 0.9), hexc("ffd27a"))
    if pack in (4, 6):
        # old bones in the earth
        for _ in range(5):
            x, y = rng.uniform(20, size - 20), rng.uniform(20, size - 20)
            a = rng.uniform(0, 180)
            dx, dy = math.cos(math.radians(a)) * 9, math.sin(math.radians(a)) * 9
            bone = hexc("d9d0bd", 0.85)
            draw(c, gs.capsules([(x - dx, y - dy, x + dx, y + dy)], 1.8), bone)
            for ex, ey in ((x - dx, y - dy), (x + dx, y + dy)):
                draw(c, gs.circle(ex + dy * 0.25, ey - dx * 0.25, 2.4), bone)
                draw(c, gs.circle(ex - dy * 0.25, ey + dx * 0.25, 2.4), bone)
    return c


def top_texture(pack):
    """The edge band laid over the ground: its top rows are the surface (grass, crust, snow ...),
    fading to a soft shade of the soil below. 256 × 96, repeating sideways."""
    g = GROUND[pack]
    top, body, shade = (hexc(s) for s in g["edge"])
    soil_dark = hexc(g["soil"][1])
    w, h = 256, 96
    c = gs.Canvas(w, h)
    rng = random.Random("top-%d" % pack)
    surface = 30.0  # the collider line sits about here (the band is laid a little above it)
    kind = g["tufts"]

    def edge(x):
        if kind == "grass":
            return 18 + waves(x, w, [(2.0, 3, 0.3), (1.2, 7, 1.1)])
        if kind == "snow":
            return 16 + waves(x, w, [(3.0, 2, 0.8), (1.5, 5, 2.0)])
        if kind == "crust":
            return 22 + waves(x, w, [(1.4, 4, 0.1), (0.7, 11, 0.6)])
        if kind == "dead":
            return 20 + waves(x, w, [(1.8, 3, 1.3), (1.0, 9, 0.2)])
        if kind == "beach":
            return 21 + waves(x, w, [(1.6, 2, 0.7), (0.8, 6, 1.4)])
        if kind == "slab":
            return 22 + waves(x, w, [(0.8, 2, 0.4), (0.4, 8, 1.0)])
        return 22 + waves(x, w, [(2.2, 3, 2.2), (1.0, 8, 0.9)])

    # a shade of the soil below the edge, fading out downwards
    silhouette(c, lambda x: edge(x) + 10,
               lambda x, y, d: soil_dark[:3] + (0.55 * max(0.0, 1 - d / (h - surface - 8)),))

    # the surface band: a light top shading into the body colour, then a darker rim
    def band(x, y, d):
        return mixc(top, body, d / 7.0) if d < 14 else mixc(body, shade, min(1.0, (d - 14) / 5.0))

    silhouette(c, edge, band)
    # the band's lower edge: a soft drip into the soil
    for x in range(w):
        bottom = edge(x + 0.5) + 19 + waves(x + 0.5, w, [(2.5, 5, 0.4), (1.5, 13, 1.7)])
        for y in range(int(bottom), h):
            p = c.px[y * w + x]
            k = max(0.0, 1 - (y + 0.5 - bottom) / 2.0)
            if k < 1.0 and p[3] > 0:
                # below the band only the soil shade stays
                p[0], p[1], p[2] = [p[i] * k + soil_dark[i] * (1 - k) for i in range(3)]
                p[3] = min(p[3], 0.55 * max(0.0, 1 - (y - bottom) / (h - bottom + 1)) + k * p[3])
    # tufts, crystals or stones along the top
    if kind in ("grass", "dead", "beach"):
        blades = 150 if kind == "grass" else 90
        tint = top if kind != "dead" else hexc("a8ae62")
        for _ in range(blades):
            x = rng.uniform(0, w)
            base = edge(x) + 4
            length = rng.uniform(6, 15) if kind != "beach" else rng.uniform(4, 10)
            lean = rng.uniform(-4, 4)
            colour = mixc(tint, body, rng.uniform(0, 0.6))
            for dx in (-w, 0, w):
                draw(c, gs.capsules([(x + dx, base, x + dx + lean, base - length)], rng.uniform(0.9, 1.6)),
                     colour)
        if kind == "grass":
            for _ in range(9):
                x = rng.uniform(0, w)
                y = edge(x) - rng.uniform(2, 8)
                petal = rng.choice([hexc("ffffff"), hexc("ffe14a"), hexc("ff8fb1")])
                for dx in (-w, 0, w):
                    draw(c, gs.circle(x + dx, y, 2.2), petal)
                    draw(c, gs.circle(x + dx, y, 0.9), hexc("ffb020"))
    elif kind == "snow":
        for _ in range(40):
            x = rng.uniform(0, w)
            y = edge(x) + rng.uniform(2, 10)
            for dx in (-w, 0, w):
                draw(c, gs.circle(x + dx, y, rng.uniform(0.6, 1.4)), hexc("ffffff", 0.9))
    elif kind == "slab":
        # the paving of the dead city's streets: flagstones with dark joints, a skull now and then
        x = 0.0
        while x < w:
            joint = x + rng.uniform(18, 34)
            xj = min(joint, w)
            draw(c, gs.capsules([(xj, edge(xj) + 1, xj, edge(xj) + 13)], 0.9), shade)
            x = joint
        for _ in range(3):
            x = rng.uniform(12, w - 12)
            y = edge(x) + 6
            draw(c, gs.circle(x, y, 3.2), hexc("e8e2d0"))
            draw(c, gs.circle(x - 1.2, y - 0.2, 0.8), hexc("2a2630"))
            draw(c, gs.circle(x + 1.2, y - 0.2, 0.8), hexc("2a2630"))
    else:
        for _ in range(30):
            x = rng.uniform(0, w)
            y = edge(x) + rng.uniform(-1, 3)
            r = rng.uniform(1.5, 3.5)
            colour = hexc("ff7a2a") if kind == "ash" and rng.random() < 0.3 else shade
            for dx in (-w, 0, w):
                draw(c, gs.ellipse(x + dx, y, r * 1.4, r), colour)
    return c


def bridge_texture():
    """Planks across a bridge band: u runs along the bridge, v across it (0 at its top)."""
    w, h = 128, 64
    c = gs.Canvas(w, h)
    rng = random.Random("bridge")
    wood = [hexc("a8703e"), hexc("94602f"), hexc("b97f48")]
    plank = 16
    for i in range(w // plank):
        colour = wood[i % 3]
        x0 = i * plank
        draw(c, gs.rbox(x0 + plank / 2, h * 0.42, plank / 2 - 1, h * 0.36, 2), hexc("4a2c14"))
        draw(c, gs.rbox(x0 + plank / 2, h * 0.41, plank / 2 - 2, h * 0.34, 2),
             lambda x, y, col=colour: mixc(col, hexc("6b4020"), max(0.0, (y - 6) / 40.0)))
        for _ in range(3):
            y = rng.uniform(8, h * 0.7)
            draw(c, gs.capsules([(x0 + 3, y, x0 + plank - 3, y + rng.uniform(-1, 1))], 0.5), hexc("6b4020", 0.5))
        draw(c, gs.circle(x0 + plank / 2, 8, 1.6), hexc("3a3040"))
    # the beams below the planks
    draw(c, gs.rbox(w / 2, h * 0.86, w / 2 + 2, h * 0.08, 2), hexc("5e3a1c"))
    return c


# ---------------------------------------------------------------- the backdrops

LW, LH = 1024, 256   # a layer picture is drawn 64 × 16 world units, repeating sideways
SW, SH = 512, 256    # a sky: 64 × 32 world units, drawn SKY_FINE times finer
SKY_FINE = 4          # the moon and the sun show on screen about as large as they are drawn
SMOKE_FINE = 2        # Pompeii's far layer, for the plume over the mountain
# A layer's lower edge runs on below what is drawn, as deep again: the camera widens its view as the
# car speeds up or flies (to 15 units above and below its centre), and the layers ride on it, so
# without the skirt its lower edge would show the clear colour under the hills.


def skirted(canvas):
    """The picture with each column's lowest colour carried on down as deep again."""
    out = gs.Canvas(canvas.w, canvas.h * 2)
    out.px[:canvas.w * canvas.h] = [list(p) for p in canvas.px]
    last = canvas.px[canvas.w * (canvas.h - 1):]
    for y in range(canvas.h, out.h):
        out.px[y * out.w:(y + 1) * out.w] = [list(p) for p in last]
    return out


def around(w, x, margin):
    """x and its copies one picture over that may reach into the picture."""
    out = [x]
    if x < margin:
        out.append(x + w)
    if x > w - margin:
        out.append(x - w)
    return out


def ridge(c, base, terms, rim, body, rim_depth=10.0, fade=None):
    """A silhouette below a periodic wavy line, lit along its top edge; returns the line."""
    line = lambda x: base + waves(x, c.w, terms)  # noqa: E731
    bottom = fade or body

    def paint(x, y, d):
        k = min(1.0, d / rim_depth)
        return mixc(mixc(rim, body, k), bottom, min(1.0, max(0.0, (y - base) / (c.h - base + 1))))

    silhouette(c, line, paint)
    return line


def scatter(rng, count, w, lo=0.0):
    """Sorted positions across a picture, never two too close."""
    xs = sorted(rng.uniform(0, w) for _ in range(count))
    return [x for i, x in enumerate(xs) if i == 0 or x - xs[i - 1] > lo]


def _turned(shape, ox, oy, angle):
    """A shape turned by `angle` degrees (clockwise on the picture) about (ox, oy)."""
    sdf, (x0, y0, x1, y1) = shape
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    reach = max(math.hypot(px - ox, py - oy) for px, py in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)))
    return (lambda x, y: sdf(ox + (x - ox) * ca + (y - oy) * sa, oy - (x - ox) * sa + (y - oy) * ca),
            (ox - reach, oy - reach, ox + reach, oy + reach))


def _united(*shapes):
    sdfs = [sdf for sdf, _ in shapes]
    boxes = [box for _, box in shapes]
    return (lambda x, y: min(f(x, y) for f in sdfs),
            (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes)))


def tombstone(c, x, gy, h, stone, dark, kind):
    """A grave: 0 an arched headstone, 1 a stone cross (stone_cross), 2 a slab leaning with the
    years. Each is outlined in the dark shade, lit from the upper left (a lighter face, a darker right
    side and foot), with a cut line or cross on its face and a little shadow where it meets the ground."""
    light = mixc(stone, hexc("ffffff"), 0.28)
    deep = mixc(stone, dark, 0.55)
    line = max(1.0, h * 0.045)
    for cx in around(c.w, x, h):
        hw = h * 0.3
        if kind == 1:
            stone_cross(c, cx, gy, h, stone, dark, light, deep, line, hash01(int(x * 16), int(gy * 16)))
            continue
        body = _united(gs.rbox(cx, gy - h * 0.36, hw, h * 0.36, h * 0.04), gs.circle(cx, gy - h * 0.72, hw))
        left, right = cx - hw, cx + hw
        if kind == 2:
            body = _turned(body, cx, gy, 9)
        top = gy - h * 1.05
        # the shadow on the ground, the outline, then the lit stone
        draw(c, gs.ellipse(cx + h * 0.08, gy + 1, h * 0.42, h * 0.09), dark[:3] + (0.55,), soft=1.5)
        draw(c, gs.offset(body, 0, 0, line), dark)
        draw(c, body, lambda px, py, l=left, r=right, t=top: mixc(mixc(light, stone, (px - l) / (r - l + 1e-6) * 1.6),
                                                                 deep, (py - t) / (gy - t + 1e-6) - 0.35))
        # the shaded right side
        side = gs.offset(body, -line * 1.4, 0)
        draw(c, (lambda px, py, f=body[0], g=side[0]: max(f(px, py), -g(px, py)), body[1]), deep)
        mark = [(cx, gy - h * 0.82, cx, gy - h * 0.46), (cx - h * 0.12, gy - h * 0.7, cx + h * 0.12, gy - h * 0.7)]
        cut = gs.capsules(mark, line * 0.6)
        if kind == 2:
            cut = _turned(cut, cx, gy, 9)
        draw(c, cut, dark)


def stone_cross(c, cx, gy, h, stone, dark, light, deep, line, seed):
    """A cross hewn from square stone: a bevelled face lit from the upper left, its thickness
    showing dark on the right and under the arm, corners chipped by the years, a crack, a few
    stains, and its shadow cast to the right on the ground. `seed` in [0, 1) picks the wear."""
    # the shaft and the arm end square, a little past their lines as a worn round end would
    half, foot, bar = h * 0.085, gy - h * 0.68, h * 0.02
    arm, top = h * 0.3 + half * 0.6, gy - h - half * 0.6
    face = _united(gs.rbox(cx, (top + gy + 1) / 2, half, (gy + 1 - top) / 2, bar),
                   gs.rbox(cx, foot, arm, half, bar))
    # the worn edge: a corner knocked off and a notch or two bitten out of the edges
    corners = [(cx - half, top), (cx + half, top), (cx - arm, foot - half), (cx + arm, foot + half),
               (cx + arm, foot - half), (cx - arm, foot + half)]
    key = int(seed * 1e6)
    u = hash01(key, 0)
    bx, by = corners[int(u * len(corners))]
    bites = [gs.circle(bx, by, half * (0.9 + 0.4 * hash01(key, 1)))]
    edges = [lambda t: (cx - half, foot + half + t * (gy - foot - half)),
             lambda t: (cx + half, top + t * (foot - top)),
             lambda t: (cx - arm + t * (arm - half), foot - half),
             lambda t: (cx + half + t * (arm - half), foot + half)]
    for k in range(2 if hash01(key, 2) < 0.6 else 1):
        ex, ey = edges[int(hash01(key, 3 + k) * len(edges))](0.2 + 0.6 * hash01(key, 5 + k))
        bites.append(gs.circle(ex, ey, half * (0.45 + 0.3 * hash01(key, 7 + k))))
    whole = face[0]
    worn = (lambda px, py: max(whole(px, py), -min(b[0](px, py) for b in bites)), face[1])
    depth_x, depth_y = max(1.5, h * 0.085), max(0.8, h * 0.04)
    thick = (lambda px, py, f=worn[0]: min(f(px - depth_x * t, py - depth_y * t) for t in (0.0, 0.34, 0.67, 1.0)),
             (face[1][0], face[1][1], face[1][2] + depth_x, face[1][3] + depth_y))
    # the shadow falls to the right, away from the light
    shadow = mixc(dark, hexc("000000"), 0.45)
    draw(c, gs.ellipse(cx + h * 0.2, gy + 1.5, h * 0.38, h * 0.1), shadow[:3] + (0.55,), soft=1.5)
    draw(c, gs.ellipse(cx + h * 0.06, gy + 1, h * 0.18, h * 0.06), shadow[:3] + (0.7,), soft=0.8)
    draw(c, gs.offset(thick, 0, 0, line), dark)
    draw(c, thick, lambda px, py: mixc(deep, dark, 0.45 + 0.35 * (py - top) / h))
    bevel = max(1.0, h * 0.07)
    f = worn[0]

    def paint(px, py):
        d = f(px, py)
        nx, ny = f(px + 0.5, py) - f(px - 0.5, py), f(px, py + 0.5) - f(px, py - 0.5)
        n = math.hypot(nx, ny) or 1.0
        facing = -(nx + ny) / (n * 1.4142)  # 1 where the edge faces the light, -1 away from it
        colour = mixc(mixc(stone, light, 0.25), deep, max(0.0, (py - top) / h - 0.3) * 0.7)
        grain = hash01(int(px), int(py), int(seed * 997)) - 0.5
        colour = mixc(colour, light if grain > 0 else deep, abs(grain) * 0.3)
        edge = max(0.0, 1.0 + d / bevel)
        if edge > 0.0:
            lit = mixc(light, hexc("ffffff"), 0.25) if facing > 0 else mixc(deep, dark, 0.3)
            colour = mixc(colour, lit, min(1.0, edge * 1.4) * min(1.0, abs(facing) * 1.5))
        return colour

    draw(c, worn, paint)
    if h < 24:
        return  # too small to show a crack or a stain but as a smudge
    # a crack from the arm down the shaft, cut dark with a lit lip beside it
    side = 1 if seed < 0.5 else -1
    x0, y0 = cx + side * half * 0.3, foot + half * 0.4
    crack = [(x0, y0, x0 - side * half * 0.45, y0 + h * 0.1), (x0 - side * half * 0.45, y0 + h * 0.1,
                                                                x0 + side * half * 0.1, y0 + h * 0.19)]
    draw(c, gs.capsules([(a + 0.6, b + 0.4, cc + 0.6, dd + 0.4) for a, b, cc, dd in crack], line * 0.3),
         light[:3] + (0.6,))
    draw(c, gs.capsules(crack, line * 0.32), dark[:3] + (0.85,))
    # stains of the weather: darker blots low on the shaft and along the arm's top
    for k in range(3):
        u, v = hash01(key, 10 + k), hash01(key, 20 + k)
        if k < 2:
            sx, sy = cx + (u - 0.5) * half, gy - h * (0.1 + 0.25 * v)
        else:
            sx, sy = cx + (u - 0.5) * arm * 1.4, foot - half * 0.5
        draw(c, gs.ellipse(sx, sy, half * 0.45, half * 0.3), dark[:3] + (0.22,), soft=0.8)


def dead_tree(c, x, gy, h, colour, rng):
    segs = [(x, gy + 2, x + h * 0.05, gy - h * 0.6)]
    tips = [(x + h * 0.05, gy - h * 0.6, 90)]
    for _ in range(2):
        grown = []
        for tx, ty, a in tips:
            for da in (-rng.uniform(25, 45), rng.uniform(20, 40)):
                na = a + da
                length = h * rng.uniform(0.18, 0.3)
                nx, ny = tx + math.cos(math.radians(na)) * length, ty - math.sin(math.radians(na)) * length
                segs.append((tx, ty, nx, ny))
                grown.append((nx, ny, na))
        tips = grown
    for dx in (0, -c.w, c.w):
        moved = [(a + dx, b, cc + dx, d) for a, b, cc, d in segs]
        if any(-h < v < c.w + h for v in (moved[0][0],)):
            draw(c, gs.capsules(moved, h * 0.035), colour)


def palm(c, x, gy, h, trunk, leaf, lean):
    pts = [(x + lean * h * (t ** 1.6), gy - h * t) for t in (0, 0.25, 0.5, 0.75, 1.0)]
    for dx in (0, -c.w, c.w):
        if not (-h < x + dx < c.w + h):
            continue
        segs = [(a[0] + dx, a[1], b[0] + dx, b[1]) for a, b in zip(pts, pts[1:])]
        draw(c, gs.capsules(segs, h * 0.035), trunk)
        tx, ty = pts[-1][0] + dx, pts[-1][1]
        for a in (-165, -140, -115, -65, -40, -15, 10, 195, 170):
            fr = []
            px, py = tx, ty
            for k in range(4):
                ang = math.radians(a) + (0.25 * k if a < -90 or a > 90 else -0.25 * k) * 0.6
                nx, ny = px + math.cos(ang) * h * 0.13, py - math.sin(ang) * h * 0.13 + k * h * 0.03
                fr.append((px, py, nx, ny))
                px, py = nx, ny
            draw(c, gs.capsules(fr, h * 0.045), leaf)
        draw(c, gs.circle(tx, ty + h * 0.03, h * 0.045), trunk)


def pyramid(c, x, gy, h, lit, shade):
    """A pyramid in the haze: its sunlit face and the shaded one."""
    for cx in around(c.w, x, h * 1.2):
        draw(c, gs.polygon([(cx - h * 1.1, gy), (cx, gy - h), (cx + h * 0.25, gy)]), lit)
        draw(c, gs.polygon([(cx, gy - h), (cx + h * 1.1, gy), (cx + h * 0.25, gy)]), shade)
        for k in range(1, 5):
            y = gy - h * k / 5.0
            half = h * 1.1 * (1 - k / 5.0)
            draw(c, gs.capsules([(cx - half, y, cx + half, y)], 0.6), shade[:3] + (0.35,))


def obelisk(c, x, gy, h, stone, shade):
    for cx in around(c.w, x, h * 0.2):
        draw(c, gs.polygon([(cx - h * 0.07, gy + 2), (cx - h * 0.05, gy - h * 0.9), (cx, gy - h),
                            (cx + h * 0.05, gy - h * 0.9), (cx + h * 0.07, gy + 2)]), stone)
        draw(c, gs.polygon([(cx, gy - h), (cx + h * 0.05, gy - h * 0.9), (cx + h * 0.07, gy + 2),
                            (cx + h * 0.02, gy + 2)]), shade)


def column(c, x, gy, h, stone, shade, broken):
    """A fluted column on its base, its top broken off when `broken`."""
    r = h * 0.075
    for cx in around(c.w, x, h * 0.3):
        draw(c, gs.rbox(cx, gy - r * 0.8, r * 1.9, r * 0.8, 1.5), shade)
        if broken:
            draw(c, gs.polygon([(cx - r, gy - r), (cx - r, gy - h * 0.8), (cx - r * 0.2, gy - h * 0.86),
                                (cx + r * 0.4, gy - h * 0.7), (cx + r, gy - h * 0.76), (cx + r, gy - r)]), stone)
        else:
            draw(c, gs.rbox(cx, gy - h * 0.5, r, h * 0.46, 1), stone)
            draw(c, gs.rbox(cx, gy - h * 0.96, r * 1.8, r * 0.5, 1.5), shade)
        draw(c, gs.capsules([(cx + r * 0.35, gy - r * 1.4, cx + r * 0.35, gy - h * 0.7)], r * 0.16), shade)


def cypress(c, x, gy, h, green, dark):
    for cx in around(c.w, x, h * 0.2):
        draw(c, gs.ellipse(cx, gy - h * 0.52, h * 0.11, h * 0.5), green)
        draw(c, gs.ellipse(cx + h * 0.04, gy - h * 0.48, h * 0.06, h * 0.42), dark)


def ice_spire(c, x, gy, h, ice, light):
    """A leaning shard of blue ice pushed up from the shelf."""
    for cx in around(c.w, x, h * 0.5):
        draw(c, gs.polygon([(cx - h * 0.3, gy + 2), (cx - h * 0.08, gy - h), (cx + h * 0.06, gy - h * 0.7),
                            (cx + h * 0.28, gy + 2)]), ice)
        draw(c, gs.polygon([(cx - h * 0.08, gy - h), (cx - h * 0.02, gy - h * 0.3), (cx - h * 0.18, gy + 2),
                            (cx - h * 0.3, gy + 2)]), light)


def penguin(c, x, gy, h):
    for cx in around(c.w, x, h):
        draw(c, gs.ellipse(cx, gy - h * 0.45, h * 0.24, h * 0.45), hexc("1e2430"))
        draw(c, gs.ellipse(cx + h * 0.05, gy - h * 0.4, h * 0.15, h * 0.34), hexc("f4f8ff"))
        draw(c, gs.circle(cx + h * 0.08, gy - h * 0.78, h * 0.035), hexc("f4f8ff"))
        draw(c, gs.polygon([(cx + h * 0.18, gy - h * 0.76), (cx + h * 0.32, gy - h * 0.72),
                            (cx + h * 0.18, gy - h * 0.7)]), hexc("ffb020"))


def mausoleum(c, x, gy, h, stone, dark, glow, kind):
    """A tomb of the dead city: 0 a temple front under a gable, 1 a domed vault, 2 a stepped tower."""
    w = h * 0.8
    for cx in around(c.w, x, w):
        if kind == 0:
            draw(c, gs.rbox(cx, gy - h * 0.35, w * 0.5, h * 0.35, 1), stone)
            draw(c, gs.polygon([(cx - w * 0.6, gy - h * 0.7), (cx, gy - h), (cx + w * 0.6, gy - h * 0.7)]), stone)
            for k in (-2, -1, 1, 2):
                draw(c, gs.rbox(cx + k * w * 0.18, gy - h * 0.34, w * 0.03, h * 0.3, 0.5), dark)
        elif kind == 1:
            draw(c, gs.rbox(cx, gy - h * 0.3, w * 0.45, h * 0.3, 1), stone)
            draw(c, gs.ellipse(cx, gy - h * 0.6, w * 0.38, h * 0.32), stone)
            draw(c, gs.capsules([(cx, gy - h * 0.9, cx, gy - h * 1.05)], 1.5), stone)
        else:
            for k in range(3):
                draw(c, gs.rbox(cx, gy - h * (0.2 + k * 0.3), w * (0.45 - k * 0.12), h * 0.16, 1), stone)
            draw(c, gs.polygon([(cx - w * 0.12, gy - h * 0.95), (cx, gy - h * 1.15), (cx + w * 0.12, gy - h * 0.95)]),
                 stone)
        draw(c, gs.rbox(cx, gy - h * 0.16, w * 0.09, h * 0.14, w * 0.08), glow)


def volcano_cone(c, x0, top, rng):
    """A smoking cone with sagging flanks and a notched crater."""
    for dx in (0, -c.w, c.w):
        cx = x0 + dx
        if not (-300 < cx < c.w + 300):
            continue
        flank = [(cx - 260, LH)]
        for k in range(1, 9):
            t = k / 9.0
            flank.append((cx - 260 + 222 * t, LH - (LH - top) * (t ** 1.8)))
        rim = [(cx - 38, top), (cx - 22, top + 7), (cx, top + 3), (cx + 20, top + 8), (cx + 40, top)]
        right = [(cx + 40 + 222 * (1 - t), LH - (LH - top) * (t ** 1.8)) for t in
                 [k / 9.0 for k in range(8, 0, -1)]] + [(cx + 262, LH)]
        draw(c, gs.polygon(flank + rim + right),
             lambda x, y, t=top: mixc(hexc("6a5450"), hexc("3a2a28"), (y - t) / (LH - t)))
        glow = hexc("ff7a2a", 0.3)
        draw(c, gs.ellipse(cx, top + 4, 34, 8), glow, soft=6)
        draw(c, gs.ellipse(cx, top + 5, 24, 3.5), hexc("ffb040"))
        # the plume rising and leaning with the wind, thinning out
        for k in range(10):
            y = top - 8 - k * 10
            if y < 14:
                break
            r = 10 + k * 2.6
            draw(c, gs.circle(cx + k * 7 + rng.uniform(-4, 4), y, r), hexc("4a3c3a", 0.6 - k * 0.05), soft=6)


def puffs(c, rng, count, y0, y1, rmin, rmax, colour, soft):
    for _ in range(count):
        x = rng.uniform(0, c.w)
        y = rng.uniform(y0, y1)
        r = rng.uniform(rmin, rmax)
        for cx in around(c.w, x, r + soft * 2):
            draw(c, gs.ellipse(cx, y, r * 1.8, r), colour, soft=soft)


def cloud(c, x, y, s, colour, shade):
    for cx in around(c.w, x, s * 3):
        for dx, dy, r in ((-1.1, 0.2, 0.55), (-0.4, -0.2, 0.75), (0.5, -0.1, 0.65), (1.2, 0.25, 0.45)):
            draw(c, gs.circle(cx + dx * s, y + dy * s + 3, r * s), shade, soft=2)
        for dx, dy, r in ((-1.1, 0.2, 0.55), (-0.4, -0.2, 0.75), (0.5, -0.1, 0.65), (1.2, 0.25, 0.45)):
            draw(c, gs.circle(cx + dx * s, y + dy * s, r * s), colour, soft=1.5)
        draw(c, gs.rbox(cx, y + s * 0.45, s * 1.6, s * 0.22, s * 0.2), colour, soft=1.5)


def sky_picture(stops, seed, sun=None, moon=None, stars=0, clouds=0, cloud_colour="ffffff", glow=None):
    fine = gs.Canvas(SW * SKY_FINE, SH * SKY_FINE)
    fill(fine, lambda x, y: ramp(stops, y / fine.h))
    c = Scaled(fine, SKY_FINE)
    rng = random.Random(seed)
    for _ in range(stars):
        x, y = rng.uniform(0, SW), rng.uniform(0, SH * 0.55)
        r = rng.uniform(0.5, 1.3)
        draw(c, gs.circle(x, y, r), hexc("fff8e8", rng.uniform(0.4, 0.95)))
    if glow:
        gx, gy, gr, gc = glow
        for cx in around(SW, gx, gr * 2):
            draw(c, gs.circle(cx, gy, gr), gc, soft=gr * 0.9)
    if sun:
        sx, sy, sr, sc = sun
        for cx in around(SW, sx, sr * 4):
            draw(c, gs.circle(cx, sy, sr * 2.6), sc[:3] + (0.18,), soft=sr * 1.6)
            draw(c, gs.circle(cx, sy, sr), sc, soft=1.0)
    if moon:
        mx, my, mr = moon
        for cx in around(SW, mx, mr * 4):
            draw(c, gs.circle(cx, my, mr * 2.4), hexc("fff4dc", 0.12), soft=mr)
            draw(c, gs.circle(cx, my, mr), hexc("f4f0e0"))
            for dx, dy, r in ((-0.3, -0.2, 0.2), (0.25, 0.15, 0.14), (0.05, 0.45, 0.1)):
                draw(c, gs.circle(cx + dx * mr, my + dy * mr, r * mr), hexc("d8d2c0"))
    colour = hexc(cloud_colour, 0.95)
    shade = mixc(hexc(cloud_colour), stops[-1][1], 0.45)[:3] + (0.6,)
    for _ in range(clouds):
        cloud(c, rng.uniform(0, SW), rng.uniform(SH * 0.12, SH * 0.5), rng.uniform(9, 17), colour, shade)
    return fine


def world_pictures(loc):
    """The layers of a location: {key: canvas}; key 4 is the sky."""
    rng = random.Random("world-%d" % loc)
    out = {}
    if loc == 1:  # Egypt: the desert, pyramids in the haze, an oasis of palms
        out[4] = sky_picture([(0, hexc("2f7fd0")), (0.5, hexc("7fc0ea")), (0.85, hexc("f8dca0")),
                              (1, hexc("ffd08a"))], "sky1", sun=(360, 54, 20, hexc("fffbe0")), clouds=2)
        far = gs.Canvas(LW, LH)
        ridge(far, 182, [(6, 3, 0.2), (3, 9, 1.2)], hexc("f0c48e"), hexc("e2ae78"))
        for x, h in ((130, 92), (255, 64), (560, 110), (700, 70), (900, 52)):
            pyramid(far, x, 190, h, hexc("efc48a"), hexc("c99060"))
        ridge(far, 196, [(5, 2, 1.0), (3, 7, 0.3)], hexc("f4cf98"), hexc("e6b27a"))
        out[3] = far
        mid = gs.Canvas(LW, LH)
        line = ridge(mid, 140, [(26, 2, 0.3), (12, 5, 1.9), (5, 11, 0.8)], hexc("ffdca0"), hexc("f0b56c"),
                     rim_depth=18)
        for x in scatter(rng, 5, LW, 150):
            obelisk(mid, x, line(x) + 6, rng.uniform(50, 70), hexc("e8c48a"), hexc("b8864e"))
        for x in scatter(rng, 8, LW, 60):
            palm(mid, x, line(x) + 6, rng.uniform(40, 56), hexc("8a5a36"), hexc("4f8a3a"), rng.uniform(-0.3, 0.3))
        out[2] = mid
        near = gs.Canvas(LW, LH)
        line = ridge(near, 150, [(24, 3, 2.0), (10, 7, 0.5)], hexc("f7c27a"), hexc("d8944e"), rim_depth=22,
                     fade=hexc("c07e40"))
        for x in scatter(rng, 6, LW, 110):
            column(near, x, line(x) + 10, rng.uniform(50, 70), hexc("e6c08a"), hexc("b07c48"), rng.random() < 0.6)
        for x in scatter(rng, 5, LW, 120):
            palm(near, x + 50, line(x + 50) + 10, rng.uniform(70, 90), hexc("7a4c2c"), hexc("3f7f36"),
                 rng.uniform(-0.35, 0.35))
        for x in scatter(rng, 12, LW, 40):
            for cx in around(LW, x, 30):
                draw(near, gs.ellipse(cx, line(x) + 10, rng.uniform(10, 18), rng.uniform(6, 9)), hexc("b5773f"))
        out[1] = near
    elif loc == 2:  # Pompeii: the city's ruins under the smoking mountain
        out[4] = sky_picture([(0, hexc("4a5a7a")), (0.45, hexc("9a8a8a")), (0.8, hexc("e0a070")),
                              (1, hexc("f4c088"))], "sky2", sun=(120, 70, 15, hexc("ffe0b0")), clouds=4,
                             cloud_colour="8a7a78")
        far = Scaled(gs.Canvas(LW * SMOKE_FINE, LH * SMOKE_FINE), SMOKE_FINE)
        volcano_cone(far, 330, 60, random.Random("vesuvius"))
        ridge(far, 196, [(6, 3, 0.4), (3, 8, 1.1)], hexc("8a7466"), hexc("6a5a50"))
        out[3] = far.canvas
        mid = gs.Canvas(LW, LH)
        line = ridge(mid, 138, [(18, 2, 0.7), (9, 6, 2.1), (4, 13, 1.0)], hexc("b09a88"), hexc("8a7464"))
        for x in scatter(rng, 6, LW, 130):
            gy = line(x) + 6
            # a row of columns under what is left of the roof
            for k in range(4):
                column(mid, x + k * 18, gy, 44 if k % 3 else 36, hexc("ddd0bc"), hexc("a89680"), k == 3)
            draw(mid, gs.rbox(x + 18, gy - 44, 34, 3.5, 1), hexc("c8b8a2"))
        for x in scatter(rng, 8, LW, 70):
            cypress(mid, x + 40, line(x + 40) + 6, rng.uniform(34, 50), hexc("3f5a34"), hexc("2e4428"))
        out[2] = mid
        near = gs.Canvas(LW, LH)
        line = ridge(near, 150, [(22, 3, 1.4), (10, 9, 0.2)], hexc("7a6d68"), hexc("4a3e3a"), fade=hexc("2e2624"))
        for x in scatter(rng, 7, LW, 100):
            column(near, x, line(x) + 8, rng.uniform(56, 80), hexc("e4d8c4"), hexc("a8967e"), True)
        for x in scatter(rng, 5, LW, 140):
            gy = line(x) + 8
            for cx in around(LW, x, 60):
                # a broken arch of the forum
                draw(near, gs.rbox(cx - 22, gy - 30, 7, 30, 1), hexc("c8a890"))
                draw(near, gs.rbox(cx + 22, gy - 20, 7, 20, 1), hexc("c8a890"))
                arch = gs.ring(cx, gy - 58, 26, 7)
                draw(near, (lambda px, py, f=arch[0], cy=gy - 58: max(f(px, py), py - cy), arch[1]), hexc("c8a890"))
        puffs(near, rng, 10, 150, 230, 3, 6, hexc("ff8a2a", 0.5), 4)
        out[1] = near
    elif loc == 3:  # snow
        out[4] = sky_picture([(0, hexc("6aa6dc")), (0.6, hexc("bcdcf2")), (1, hexc("f4fbff"))], "sky3",
                             sun=(420, 70, 14, hexc("ffffff")), clouds=5, cloud_colour="f8fbff")
        far = gs.Canvas(LW, LH)
        peaks = [(0, 150), (60, 70), (120, 130), (200, 40), (290, 125), (350, 80), (430, 140), (520, 55),
                 (610, 120), (690, 65), (770, 135), (860, 50), (950, 120), (1024, 150)]
        body = [(x, y) for x, y in peaks]
        for dx in (0,):
            draw(far, gs.polygon(body + [(LW + 40, LH), (-40, LH)]),
                 lambda x, y: mixc(hexc("9fbcd8"), hexc("7f9dbd"), (y - 40) / 150))
        for (x0, y0), (x1, y1), (x2, y2) in zip(peaks, peaks[1:], peaks[2:]):
            if y1 < y0 and y1 < y2:
                cap = 0.35
                draw(far, gs.polygon([(x1, y1), (x1 + (x2 - x1) * cap, y1 + (y2 - y1) * cap),
                                      (x1 + (x2 - x1) * cap * 0.5, y1 + (y2 - y1) * cap * 1.15),
                                      (x1, y1 + (y2 - y1) * cap * 0.9),
                                      (x1 - (x1 - x0) * cap * 0.5, y1 + (y0 - y1) * cap * 1.1),
                                      (x1 - (x1 - x0) * cap, y1 + (y0 - y1) * cap)]), hexc("f4f9ff"))
        out[3] = far
        mid = gs.Canvas(LW, LH)
        line = ridge(mid, 130, [(22, 2, 1.1), (10, 6, 0.2), (4, 13, 2.0)], hexc("ffffff"), hexc("d5e6f6"))
        for x in scatter(rng, 22, LW, 16):
            ice_spire(mid, x, line(x) + 6, rng.uniform(26, 44), hexc("9fd0f0"), hexc("e4f6ff"))
        out[2] = mid
        near = gs.Canvas(LW, LH)
        line = ridge(near, 140, [(20, 3, 0.6), (9, 8, 1.9)], hexc("ffffff"), hexc("cadff2"), fade=hexc("b4cce6"))
        for x in scatter(rng, 10, LW, 40):
            ice_spire(near, x, line(x) + 10, rng.uniform(50, 72), hexc("7fbfe8"), hexc("d8f0ff"))
        for x in scatter(rng, 9, LW, 50):
            for k in range(rng.randint(1, 3)):
                px = x + 40 + k * 14
                penguin(near, px, line(px) + 8, rng.uniform(30, 38))
        out[1] = near
    elif loc == 4:  # graveyard
        out[4] = sky_picture([(0, hexc("140f2e")), (0.5, hexc("3c2456")), (0.85, hexc("7a3f6e")),
                              (1, hexc("b0607a"))], "sky4", moon=(300, 64, 22), stars=90, clouds=3,
                             cloud_colour="6a4a80")
        far = gs.Canvas(LW, LH)
        line = ridge(far, 150, [(16, 2, 0.5), (7, 7, 1.3)], hexc("4a2f5e"), hexc("3a2450"))
        # a chapel and a crooked manor on the far hill
        for bx in (220, 700):
            gy = line(bx) + 4
            draw(far, gs.polygon([(bx - 30, gy), (bx - 30, gy - 50), (bx, gy - 80), (bx + 30, gy - 50),
                                  (bx + 30, gy)]), hexc("2e1c40"))
            draw(far, gs.polygon([(bx + 30, gy), (bx + 30, gy - 100), (bx + 40, gy - 130), (bx + 50, gy - 100),
                                  (bx + 50, gy)]), hexc("2e1c40"))
            draw(far, gs.rbox(bx, gy - 40, 5, 8, 3), hexc("ffcf6a", 0.9))
        for x in scatter(rng, 12, LW, 30):
            dead_tree(far, x, line(x) + 4, rng.uniform(30, 50), hexc("33204a"), rng)
        out[3] = far
        mid = gs.Canvas(LW, LH)
        line = ridge(mid, 140, [(22, 2, 2.2), (10, 6, 0.9)], hexc("5b4a6a"), hexc("40304f"))
        for x in scatter(rng, 36, LW, 10):
            tombstone(mid, x, line(x) + 6, rng.uniform(14, 24), hexc("7d7390"), hexc("4a3f5a"), rng.randint(0, 2))
        for x in scatter(rng, 5, LW, 120):
            dead_tree(mid, x, line(x) + 6, rng.uniform(60, 80), hexc("2f2238"), rng)
        out[2] = mid
        near = gs.Canvas(LW, LH)
        line = ridge(near, 150, [(18, 3, 0.4), (8, 9, 2.6)], hexc("4f5a3a"), hexc("2f3424"), fade=hexc("242818"))
        for x in scatter(rng, 14, LW, 36):
            tombstone(near, x, line(x) + 10, rng.uniform(30, 44), hexc("8f88a0"), hexc("4f4860"), rng.randint(0, 2))
        out[1] = near
    elif loc in (5, 7):  # the coast: at night under the planet (5), by day (7)
        night = loc == 5
        if night:
            # The planet hangs behind this sky, so the sky is clear above and deepens towards the sea;
            # the tournament scenes clear their camera to the night's navy.
            out[4] = sky_picture([(0, hexc("1f2f66", 0.0)), (0.35, hexc("1f2f66", 0.15)),
                                  (0.7, hexc("2f4f86", 0.7)), (1, hexc("6aa4b8"))], "sky5", stars=140)
        else:
            out[4] = sky_picture([(0, hexc("2c8ee0")), (0.6, hexc("86cdf4")), (1, hexc("e8fbff"))], "sky7",
                                 sun=(250, 58, 17, hexc("fffbe6")), clouds=5)
        far = gs.Canvas(LW, LH)
        sea_top = 150
        sea = (hexc("2f5f8e"), hexc("1c3d66")) if night else (hexc("4fb6e0"), hexc("2a86c4"))
        fill(far, lambda x, y: (0, 0, 0, 0) if y < sea_top else mixc(sea[0], sea[1], (y - sea_top) / 100))
        for x0, width, height in ((90, 170, 16), (520, 90, 10), (760, 220, 22)):
            for dx in (0, -LW, LW):
                top = lambda x, y, h=height: mixc(hexc("2a4a5e") if night else hexc("5e9a8a"),
                                                  hexc("1e3446") if night else hexc("4a7e86"), (y - sea_top + h) / h)
                draw(far, (lambda x, y, e=gs.ellipse(x0 + dx, sea_top + 2, width / 2, height)[0]:
                           max(e(x, y), y - sea_top - 1), (x0 + dx - width, sea_top - height - 2,
                                                           x0 + dx + width, sea_top + 2)), top)
        for _ in range(60):
            x, y = rng.uniform(0, LW), rng.uniform(sea_top + 6, LH)
            for cx in around(LW, x, 20):
                draw(far, gs.rbox(cx, y, rng.uniform(6, 16), 0.8, 0.8), hexc("ffffff", 0.25 if night else 0.4))
        out[3] = far
        # the beach in two bands, the nearer one higher with bigger palms
        bands = ((2, 165, [(10, 2, 0.3), (5, 7, 1.2)], ("d8c59a", "a89670", "f6e1b0", "e8c98e"), 14, 8, 70, (60, 80),
                  ("5a4030", "2f5a48", "8a5a36", "3f9a4a"), 0.35, 4),
                 (1, 160, [(20, 3, 1.2), (8, 8, 0.3)], ("c9b488", "8f7c58", "f2d49a", "d9b06e"), 18, 6, 120,
                  (90, 120), ("4a3426", "24483a", "7a4c2c", "2f8a3e"), 0.4, 6))
        for key, base, terms, sand, rim_depth, count, gap, sizes, tree, lean, sink in bands:
            band = gs.Canvas(LW, LH)
            line = ridge(band, base, terms, hexc(sand[0] if night else sand[2]), hexc(sand[1] if night else sand[3]),
                         rim_depth=rim_depth)
            for x in scatter(rng, count, LW, gap):
                palm(band, x, line(x) + sink, rng.uniform(*sizes), hexc(tree[0] if night else tree[2]),
                     hexc(tree[1] if night else tree[3]), rng.uniform(-lean, lean))
            out[key] = band
    elif loc == 6:  # Necropolis: the city of the dead under a ghostly sky
        out[4] = sky_picture([(0, hexc("0e1418")), (0.45, hexc("1e3430")), (0.8, hexc("3e5a48")),
                              (1, hexc("8aa878"))], "sky6", moon=(140, 60, 18), stars=70,
                             glow=(380, 250, 70, hexc("8cffb0", 0.25)))
        for variant in (1, 2):  # 1 the tombs aglow (levels 4 to 6), 2 asleep
            far = gs.Canvas(LW, LH)
            r4 = random.Random("necropolis-%d" % variant)
            line = ridge(far, 190, [(8, 2, 0.5), (4, 7, 1.3)], hexc("2e3a3a"), hexc("222c2e"))
            glow = hexc("8cffb0", 0.9) if variant == 1 else hexc("3a4a48")
            for x in scatter(r4, 22, LW, 30):
                mausoleum(far, x, line(x) + 4, r4.uniform(40, 90), hexc("38464a"), hexc("222c30"), glow,
                          r4.randint(0, 2))
            for x in scatter(r4, 4, LW, 200):
                obelisk(far, x + 20, line(x + 20) + 4, r4.uniform(90, 130), hexc("3e4c50"), hexc("2a3438"))
            if variant == 1:
                puffs(far, r4, 14, 120, 200, 6, 14, hexc("8cffb0", 0.12), 8)
            out["3_%d" % variant] = far
        mid = gs.Canvas(LW, LH)
        line = ridge(mid, 130, [(18, 3, 0.7), (9, 7, 2.1), (4, 15, 1.0)], hexc("5a5a66"), hexc("3e3e4a"))
        for x in scatter(rng, 16, LW, 40):
            mausoleum(mid, x, line(x) + 6, rng.uniform(34, 52), hexc("6e6c7a"), hexc("44424e"),
                      hexc("b8ffc8", 0.8), rng.randint(0, 2))
        for x in scatter(rng, 8, LW, 70):
            cypress(mid, x + 20, line(x + 20) + 6, rng.uniform(40, 56), hexc("2a3a34"), hexc("1e2a26"))
        out[2] = mid
        near = gs.Canvas(LW, LH)
        line = ridge(near, 150, [(22, 3, 1.4), (10, 9, 0.2)], hexc("8a8474"), hexc("4e4a44"), fade=hexc("2e2b3a"))
        for x in scatter(rng, 10, LW, 60):
            gy = line(x) + 8
            kind = rng.randint(0, 2)
            if kind == 2:
                obelisk(near, x, gy, rng.uniform(70, 96), hexc("a8a294"), hexc("6a665c"))
            else:
                tombstone(near, x, gy, rng.uniform(30, 44), hexc("a8a294"), hexc("5e5a52"), kind)
        out[1] = near
    return out


PLANET_FINE = 2  # the planet hangs large over the coast: drawn finer than its 512 units of layout


def planet_sprite():
    fine = gs.Canvas(512 * PLANET_FINE, 512 * PLANET_FINE)
    c = Scaled(fine, PLANET_FINE)
    cx, cy = 256, 256
    draw(c, gs.circle(cx, cy, 240), hexc("a8c8ff", 0.12), soft=30)
    draw(c, gs.ellipse(cx, cy, 250, 46), hexc("e8d2a8", 0.55))
    draw(c, gs.circle(cx, cy, 170),
         lambda x, y: mixc(hexc("f2b46a"), hexc("9a4a5e"), (x - cx + y - cy + 240) / 480))
    for k, (dy, col) in enumerate(((-90, "ffd9a0"), (-40, "e0905e"), (10, "c86a58"), (60, "a8566a"),
                                  (110, "8a4a62"))):
        band = gs.rbox(cx, cy + dy, 180, 9 + k % 2 * 5, 6)
        sdf = band[0]
        circle_sdf = gs.circle(cx, cy, 168)[0]
        draw(c, (lambda x, y, s=sdf: max(s(x, y), circle_sdf(x, y)), band[1]), hexc(col, 0.45))
    draw(c, gs.circle(cx - 60, cy - 60, 60), hexc("ffffff", 0.12), soft=30)
    # the front of the ring over the planet
    ring = gs.ellipse(cx, cy, 250, 46)[0]
    inner = gs.ellipse(cx, cy, 196, 30)[0]
    draw(c, (lambda x, y: max(ring(x, y), -inner(x, y), cy - y), (0, cy, 512, cy + 50)), hexc("f4e2bc", 0.85))
    return fine


DECOR = {1: "egypt", 2: "pompeii", 3: "antarctica", 4: "transylvania", 5: "coast", 6: "necropolis", 7: "coast"}


def decor_picture(loc):
    """The strip that drifts before the hills: palms and obelisks, broken columns and cypresses, ice
    shards and penguins, graves, palms or tombs on a transparent ground, 1024 × 256 for 64 × 16
    world units."""
    c = gs.Canvas(LW, LH)
    rng = random.Random("decor-%d" % loc)
    gy = LH - 6
    night = loc == 5
    xs = scatter(rng, 16, LW - 60, 40)
    for x in xs:
        x += 30
        h = rng.uniform(48, 80)
        if loc == 1:
            if rng.random() < 0.3:
                obelisk(c, x, gy, h, hexc("d8b47a"), hexc("a87a44"))
            else:
                palm(c, x, gy, h, hexc("6e4428"), hexc("2f7a34"), rng.uniform(-0.35, 0.35))
        elif loc == 2:
            if rng.random() < 0.5:
                column(c, x, gy, h * 0.9, hexc("d8ccb8"), hexc("9a8a74"), True)
            else:
                cypress(c, x, gy, h, hexc("34502e"), hexc("263c22"))
        elif loc == 3:
            if rng.random() < 0.35:
                penguin(c, x, gy, h * 0.35)
            else:
                ice_spire(c, x, gy, h * 0.8, hexc("8cc8ee"), hexc("e0f4ff"))
        elif loc == 4:
            if rng.random() < 0.4:
                dead_tree(c, x, gy, h, hexc("231a2a"), rng)
            else:
                tombstone(c, x, gy, h * 0.35, hexc("6f6880"), hexc("403a50"), rng.randint(0, 2))
        elif loc in (5, 7):
            palm(c, x, gy, h, hexc("3a2a20") if night else hexc("6e4428"), hexc("1c3a30") if night else hexc("2a7a38"),
                 rng.uniform(-0.35, 0.35))
        else:
            mausoleum(c, x, gy, h * 0.7, hexc("5a5866"), hexc("3a3844"), hexc("b8ffc8", 0.85), rng.randint(0, 2))
    # tufts along the bottom, so the strip sits in the ground
    for x in range(0, LW, 9):
        colour = {1: "c89050", 2: "4a3e3a", 3: "e8f2fc", 4: "3a3a2a", 5: "2a3a34", 6: "4e4a44", 7: "e0c080"}[loc]
        draw(c, gs.ellipse(x + rng.uniform(0, 9), gy + 4, rng.uniform(8, 16), rng.uniform(4, 9)), hexc(colour))
    # a little haze: the strip stands between the hills and the track
    haze = hexc({1: "f8e0b0", 2: "c8a088", 3: "e8f4ff", 4: "5a3a6e", 5: "2a3a66", 6: "2e4a40", 7: "c8ecfa"}[loc])
    for p in c.px:
        if p[3] > 0:
            p[0], p[1], p[2] = (p[i] * 0.75 + haze[i] * 0.25 for i in range(3))
    return c


def parallax_template():
    # The hill layers' centres sit half a skirt (8 units) lower than their drawn part's would.
    layers = [("near", 1, [0, -8, 1], [6, 0.3]), ("middle", 2, [0, -5.5, 2], [3, 0.2]),
              ("far", 3, [0, -3, 3], [1.2, 0.1]), ("gradient", 4, [0, 0, 4], [0.25, 0])]
    children = []
    for name, key, pos, _ in layers:
        picture = "world_1_%d" % key
        children.append({"name": name, "position": pos, "components": [
            {"type": "SpriteRenderer", "sprite": picture, "sortingLayer": "Parallax",
             "material": {"texture": picture}}]})
    children.append({"name": "Planet", "position": [-10, 7, 4.5], "active": False, "components": [
        {"type": "SpriteRenderer", "sprite": "parallax/planet", "sortingLayer": "Parallax", "sortingOrder": -4}]})
    system = {"type": "ParallaxSystem", "DecorSpeed": [1.4, 0], "Planet": "Planet",
              "ParallaxParts": [{"Speed": speed, "Parallax": name} for name, _, _, speed in layers]}
    return {"name": "Parallax", "components": [system], "children": children}


def decor_template(loc):
    # wider than the widest view, so that two strips always cover it
    piece = {"vertices": [[-32, -1.5], [32, -1.5], [-32, 14.5], [32, 14.5]], "triangles": [0, 2, 1, 1, 2, 3],
             "uv": [[0, 0], [1, 0], [0, 1], [1, 1]]}
    return {"name": "decor_%d" % loc, "children": [
        {"name": "piece", "components": [
            {"type": "MeshFilter", "mesh": piece},
            {"type": "MeshRenderer", "sortingLayer": "Decor_Far", "material": {"texture": "parallax/decor_%d" % loc}}]}]}


def colour_hex(c):
    return "#%02X%02X%02X%02X" % tuple(int(round(max(0.0, min(1.0, v)) * 255)) for v in c)


# Tints by pack: ordinary levels nearly untouched, challenges cooler, the boss level reddened, the
# arenas in a dusk glow.
TINTS = {
    1: ("FFFDF6", "FFF2E2"), 2: ("FFF0E8", "FFE0D0"), 3: ("F8FCFF", "EAF2FF"), 4: ("F2ECFF", "E6DCF4"),
    5: ("F0F4FF", "E0ECF8"), 6: ("ECFFF2", "DCEEE4"),
}


def parallax_colours():
    entries = []
    for pack in range(1, 7):
        top, bottom = (hexc(t) for t in TINTS[pack])
        entries.append({
            "ColorLvl1Top": colour_hex(top), "ColorLvl2Botom": colour_hex(bottom),
            "ColorChal1Top": colour_hex(mixc(top, hexc("9cc8ff"), 0.35)),
            "ColorChal2Botom": colour_hex(mixc(bottom, hexc("c0e0ff"), 0.3)),
            "ColorBoss1Top": colour_hex(mixc(top, hexc("ff7a6a"), 0.4)),
            "ColorBoss2Botom": colour_hex(mixc(bottom, hexc("ffb090"), 0.35)),
            "ColorArena1Top": colour_hex(mixc(top, hexc("b48cff"), 0.35)),
            "ColorArena2Botom": colour_hex(mixc(bottom, hexc("ffc08a"), 0.35)),
        })
    return {"Location": entries}


# ---------------------------------------------------------------- the world's small pieces

def shadow_sprite():
    """A soft dark ellipse; the shadow pool tints its alpha."""
    w, h = 256, 64
    c = gs.Canvas(w, h)
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2)
            d = dx * dx + dy * dy
            if d < 1:
                c.px[y * w + x] = [0.0, 0.0, 0.0, (1 - d) ** 1.6]
    return c


INK = gs.INK


def rover_body():
    """The test track's buggy: a low orange body with a roll cage (the wheels are apart)."""
    c = gs.Canvas(256, 128)

    draw(c, gs.polygon([(14, 86), (26, 60), (86, 54), (112, 26), (170, 26), (214, 56), (244, 62), (246, 92),
                        (20, 96)]), INK)
    draw(c, gs.polygon([(22, 84), (32, 64), (90, 59), (115, 32), (167, 32), (208, 60), (238, 66), (239, 87),
                        (26, 90)]), lambda x, y: mixc(hexc("ffb04a"), hexc("e0661a"), (y - 30) / 60))
    draw(c, gs.polygon([(120, 38), (162, 38), (196, 60), (110, 60)]), hexc("2b2436"))
    draw(c, gs.polygon([(126, 42), (150, 42), (140, 56), (118, 56)]), hexc("9fe3f0", 0.55))
    draw(c, gs.rbox(120, 72, 84, 4, 3), gs.YELLOW)
    draw(c, gs.capsules([(60, 58, 96, 18), (96, 18, 150, 16)], 4), INK)
    draw(c, gs.rbox(240, 74, 8, 8, 3), hexc("fff4dc"))
    draw(c, gs.rbox(18, 76, 6, 7, 3), hexc("d6413a"))
    return c


def rover_wheel():
    c = gs.Canvas(96, 96)
    draw(c, gs.circle(48, 48, 46), INK)
    for k in range(12):
        a = 2 * math.pi * k / 12
        draw(c, gs.circle(48 + math.cos(a) * 42, 48 + math.sin(a) * 42, 6), INK)
    draw(c, gs.ring(48, 48, 32, 5), hexc("3a3040"))
    draw(c, gs.circle(48, 48, 20), hexc("b9b4c0"))
    for k in range(5):
        a = 2 * math.pi * k / 5
        draw(c, gs.circle(48 + math.cos(a) * 11, 48 + math.sin(a) * 11, 3), hexc("5d5666"))
    draw(c, gs.circle(48, 48, 5), hexc("5d5666"))
    return c


def water_texture():
    """The water body: a bright foamy rim along the top (v 1) over a clear blue that darkens with
    depth; the strips stretch it from the surface to the ground."""
    w, h = 32, 128
    c = gs.Canvas(w, h)
    stops = [(0.0, hexc("e8fbff", 0.95)), (0.05, hexc("9fe6f5", 0.9)), (0.1, hexc("4cc3e6", 0.78)),
             (0.5, hexc("2a8fcf", 0.78)), (1.0, hexc("1a5a9e", 0.85))]
    fill(c, lambda x, y: ramp(stops, y / h))
    return c


def droplet_sprite():
    c = gs.Canvas(32, 32)
    draw(c, gs.circle(16, 16, 13), hexc("bdf3ff", 0.9))
    draw(c, gs.circle(12, 12, 4), hexc("ffffff", 0.9))
    return c


def water_templates():
    strip = {"name": "WaterMesh", "components": [
        {"type": "MeshFilter"},
        {"type": "MeshRenderer", "sortingLayer": "Forward", "sortingOrder": 10, "material": {"texture": "world/water"}}]}
    splash = {"name": "Splash", "components": [
        {"type": "ParticleSystem", "sortingLayer": "Forward", "sortingOrder": 12, "sprite": "world/splash",
         "looping": False, "duration": 0.2, "emissionRate": 0, "burstCount": 8, "startSize": 0.3, "endSize": 0.1,
         "startColor": "#FFFFFFE6", "endColor": "#BDF3FF00", "gravityModifier": 2.5, "spreadAngle": 35,
         "startLifetime": 0.6, "startSpeed": 17}]}
    return strip, splash


def shadow_template():
    return {"name": "Shadow", "active": False, "components": [
        {"type": "CollectionSprite", "collection": "world", "sprite": "shadow", "sortingLayer": "Ground",
         "sortingOrder": 2, "color": "#00000000"}]}


# ---------------------------------------------------------------- the test track's terrain

# Knots of the ground (x, y, slope); a segment runs between neighbours, its Bezier handles a third
# of its width long along the slopes, so the ground is smooth at every join.
TRACK = [(-40, 0, 0), (-12, 0, 0), (10, 0, 0), (26, 3.5, 0.3), (42, 6, 0), (58, 2, -0.35), (72, 1, 0),
         (88, 7, 0.45), (104, 12, 0), (118, 8, -0.5), (130, 2, -0.3), (142, -5, 0), (156, -5, 0),
         (170, 1.5, 0.45), (180, 4, 0), (196, 4, 0), (212, 9, 0.35), (228, 10, 0), (244, 5, -0.45),
         (258, 1, 0), (272, 6, 0.4), (286, 8, 0), (300, 3, -0.3), (314, 0, 0), (340, 0, 0), (372, 0, 0)]
# Styles by segment (index of its left knot): flat runs have a straight bottom, the bridge hangs as
# a pipe over the ravine after the pool, the rest are bands of constant thickness.
STRAIGHT = {0, 1, 6, 23, 24}
BRIDGES = {15}
# The ravine under the bridge: ground of its own below the chain.
RAVINE = [(196, 4, -1.6), (204, -9, 0), (212, 9, 1.6)]


def r3(v):
    return round(v, 3)


def segment_object(index, pack, knots=TRACK, style=None):
    """The segment from knot `index` to the next; `style` (STRAIGHT, BEZIER, PIPE for a bridge)
    replaces the test track's own choice (tools/gen_levels.py lays its tracks with it)."""
    (x0, y0, m0), (x1, y1, m1) = knots[index], knots[index + 1]
    w = x1 - x0
    p4 = [r3(w), r3(y1 - y0), 0]
    p2 = [r3(w / 3), r3(m0 * w / 3), 0]
    p3 = [r3(w - w / 3), r3(y1 - y0 - m1 * w / 3), 0]
    if style is None:
        bridge = knots is TRACK and index in BRIDGES
        style = "PIPE" if bridge else ("STRAIGHT" if knots is TRACK and index in STRAIGHT else "BEZIER")
    bridge = style == "PIPE"
    steps = max(6, int(round(w / 1.5)))
    node = {"type": "Tervale2DNode", "p1": [0, 0, 0], "p2": p2, "p3": p3, "p4": p4, "elementNumber": steps,
            "groundStyle": style}
    if bridge:
        node.update({"segmentHeight": 1.2, "textureRepeatWidth": max(1, int(round(w / 1.2))),
                     "textureRepeatHeight": 1})
        texture = "ground/bridge"
    else:
        node.update({"segmentHeight": 30 if style == "STRAIGHT" else 40, "textureStyle": "CONSTANT",
                     "textureRepeatWidth": 8, "textureRepeatHeight": 8})
        texture = "ground/ground_%d" % pack
    obj = {"name": "Tervale2DSegment", "layer": "Ground", "position": [x0, y0, 0],
           "components": [{"type": "MeshFilter"},
                          {"type": "MeshRenderer", "sortingLayer": "Ground", "material": {"texture": texture}},
                          node]}
    if not bridge:
        deko = {"type": "Tervale2DNode", "p1": [0, 0, 0], "p2": p2, "p3": p3, "p4": p4, "elementNumber": steps,
                "groundStyle": "BEZIER", "segmentHeight": 3, "groundCollider": False, "snapToParent": True,
                "textureRepeatWidth": max(1, int(round(w / 6.0))), "textureRepeatHeight": 0.95}
        obj["children"] = [{"name": "Tervale2DDeko", "position": [0, 0.62, 0],
                            "components": [{"type": "MeshFilter"},
                                           {"type": "MeshRenderer", "sortingLayer": "Ground", "sortingOrder": 1,
                                            "material": {"texture": "ground/top_%d" % pack}},
                                           deko]}]
    return obj


def terrain_template(pack=1):
    segments = [segment_object(i, pack) for i in range(len(TRACK) - 1)]
    segments += [segment_object(i, pack, RAVINE) for i in range(len(RAVINE) - 1)]
    return {"name": "TestTrackTerrain", "children": segments}


# ---------------------------------------------------------------- output

class Output:
    """Every file of the generator, written or (with --check) compared with the committed one."""

    def __init__(self, argv):
        self.out = generated.Output("tools/gen_world.py", argv)

    def png(self, rel, canvas, alpha=True):
        self.put(rel, gs.png_bytes(canvas, alpha))

    def json(self, rel, value):
        self.put(rel, (json.dumps(value, indent=2) + "\n").encode("utf-8"))

    def put(self, rel, data):
        self.out.put(os.path.join(CONTENT, rel), data)

    def finish(self):
        return self.out.finish()


class Recorded(Output):
    """The files one drawing job makes, kept in order for the main process to write or check."""

    def __init__(self):
        self.files = []

    def put(self, rel, data):
        self.files.append((rel, data))


def make_ground(out):
    for pack in range(1, 7):
        out.png("sprites/ground/ground_%d.png" % pack, ground_texture(pack), alpha=False)
        out.png("sprites/ground/top_%d.png" % pack, top_texture(pack))
    out.png("sprites/ground/bridge.png", bridge_texture())
    out.json("sprites/ground/collection.json", {"pixelsPerUnit": 32})
    out.json("templates/TestTrackTerrain.json", terrain_template())


def make_world(out):
    out.png("sprites/world/shadow.png", shadow_sprite())
    out.png("sprites/world/rover_body.png", rover_body())
    out.png("sprites/world/rover_wheel.png", rover_wheel())
    out.png("sprites/world/water.png", water_texture())
    out.png("sprites/world/splash.png", droplet_sprite())
    out.json("sprites/world/collection.json", {"pixelsPerUnit": 100, "sprites": {"shadow": {"pixelsPerUnit": 110}}})
    strip, splash = water_templates()
    out.json("templates/WaterMesh.json", strip)
    out.json("templates/Splash.json", splash)
    out.json("templates/Shadow.json", shadow_template())


def make_location(out, loc):
    """One location's backdrop layers and decoration strip; returns the layers' sprite entries."""
    sprites = {}
    for key, canvas in world_pictures(loc).items():
        name = "world_%d_%s" % (loc, key)
        out.png("sprites/parallax/%s.png" % name, canvas if key == 4 else skirted(canvas), alpha=key != 4 or loc == 5)
        sprites[name] = {"pixelsPerUnit": canvas.w // 64}  # every layer is 64 units wide
    out.png("sprites/parallax/decor_%d.png" % loc, decor_picture(loc))
    out.json("templates/decor_%d.json" % loc, decor_template(loc))
    return sprites


def make_parallax_rest(out, sprites, whole):
    """What the backdrop shares across locations; the collection only once every location is drawn."""
    out.png("sprites/parallax/planet.png", planet_sprite())
    if whole:
        out.json("sprites/parallax/collection.json", {"pixelsPerUnit": 16, "sprites": dict({"planet": {"pixelsPerUnit": 24 * PLANET_FINE}}, **sprites)})
    out.json("templates/Parallax.json", parallax_template())
    out.json("settings/CollorForParallax.json", parallax_colours())


def make_parallax(out, locations=range(1, 8)):
    sprites = {}
    for loc in locations:
        sprites.update(make_location(out, loc))
    make_parallax_rest(out, sprites, len(locations) == 7)


GROUPS = {"ground": make_ground, "world": make_world, "parallax": make_parallax}


def run_job(job):
    """One drawing job in a worker: ("ground",), ("world",) or ("location", L); its files and sprites."""
    out = Recorded()
    sprites = make_location(out, job[1]) if job[0] == "location" else GROUPS[job[0]](out)
    return out.files, sprites


def main(argv):
    names = generated.args(argv)
    unknown = [n for n in names if n not in GROUPS and not n.startswith("parallax")]
    if unknown:
        sys.stderr.write("unknown group(s): %s; known: %s\n" % (", ".join(unknown), ", ".join(GROUPS)))
        return 2
    out = Output(argv)
    # The pictures are drawn in parallel, a group or a location a job, and written (or checked) in order.
    jobs, rest = [], []
    for name in names or list(GROUPS):
        if name.startswith("parallax"):
            locations = range(1, 8) if name == "parallax" else [int(name[len("parallax"):])]
            jobs += [("location", loc) for loc in locations]
            rest.append(len(locations) == 7)
        else:
            jobs.append((name,))
    workers = max(1, min(len(jobs), int(os.environ.get("GRAVELRUSH_JOBS") or os.cpu_count() or 1)))
    with multiprocessing.get_context("fork").Pool(workers) as pool:
        done = pool.map(run_job, jobs, chunksize=1)
    sprites = {}
    for files, made in done:
        for rel, data in files:
            out.put(rel, data)
        sprites.update(made or {})
    for whole in rest:
        make_parallax_rest(out, sprites, whole)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
