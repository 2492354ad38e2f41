#!/usr/bin/python3
"""Draws and writes the level world: ground textures, the backdrop of every location, the
decoration strips, water, shadows and the pieces of the test track.

Written under content/ (the game reads them by name):

    sprites/ground/    ground_1 .. ground_6 (the soil of each pack, tiling both ways), top_1 .. top_6
                       (the grass, sand, snow ... edge laid over the ground), bridge (planks)
    sprites/parallax/  world_L_c: the backdrop layers of location L (c 1 near hills, 2 middle,
                       3 far skyline, 4 sky), world_6_3_1 and world_6_3_2 (the volcano's two skies),
                       planet, decor_L (the strip of trees, cacti, ... drifting before the hills)
    sprites/world/     shadow, water, splash, rover_body, rover_wheel
    templates/         Parallax, decor_1 .. decor_7, Shadow, WaterMesh, Splash, TestTrackTerrain
    settings/          CollorForParallax (the backdrop tints per pack)

Locations: 1 meadow, 2 desert, 3 snow, 4 graveyard, 5 the tournament (the coast at night under the
great planet), 6 volcano, 7 the coast by day.

The drawing primitives are tools/gen_sprites.py's. Nothing is random but seeded generators, so a
run writes the same bytes every time. From the repository root, standard library only:

    /usr/bin/python3 tools/gen_world.py            # write everything
    /usr/bin/python3 tools/gen_world.py --check    # exit 1 when a committed file differs
"""

import json
import math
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


def pnoise(x, y, period_x, period_y, seed):
    """Smooth value noise in [0, 1) that repeats every period_x by period_y lattice cells."""
    xi, yi = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - xi, y - yi
    fx = fx * fx * (3 - 2 * fx)
    fy = fy * fy * (3 - 2 * fy)
    x0, x1 = xi % period_x, (xi + 1) % period_x
    y0, y1 = yi % period_y, (yi + 1) % period_y
    a = hash01(seed, x0, y0)
    b = hash01(seed, x1, y0)
    c = hash01(seed, x0, y1)
    d = hash01(seed, x1, y1)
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


def silhouette(canvas, height, paint, x0=0, x1=None):
    """Fills below y = height(x) (y down), column by column, with a smooth top edge; `paint` is a
    colour or paint(x, y, depth) with depth the pixels below the edge."""
    x1 = canvas.w if x1 is None else x1
    solid = not callable(paint)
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
    1: dict(soil=("8a5632", "5e3820"), stones=("b08a66", "4a2c18", "9c6b45"),
            edge=("9be35c", "4fae2e", "2f7a22"), tufts="grass"),
    2: dict(soil=("e2b36e", "c18a48"), stones=("a9713c", "f3d39a", "8c5a30"),
            edge=("fbe3a6", "efc77a", "c9964e"), tufts="crust"),
    3: dict(soil=("7b8fae", "56698a"), stones=("b8d4ee", "3f4f6c", "9bb4d4"),
            edge=("ffffff", "e4f0fb", "a9c4e2"), tufts="snow"),
    4: dict(soil=("56434c", "392b33"), stones=("d9d0bd", "241a20", "7d6a70"),
            edge=("8e9a4c", "65712f", "3e4620"), tufts="dead"),
    5: dict(soil=("d6b27c", "b48b58"), stones=("f4e4cc", "e48f7c", "9c7448"),
            edge=("f7e2ae", "e6c88a", "b89260"), tufts="beach"),
    6: dict(soil=("40342f", "231b19"), stones=("ff7a2a", "15100f", "5e4a42"),
            edge=("7a6d68", "544a46", "2e2624"), tufts="ash"),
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
    if pack == 6:
        # glowing cracks in the basalt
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
    if pack == 4:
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
         "looping": False, "duration": 0.2, "emissionRate": 0, "burstCount": 24, "startSize": 0.35, "endSize": 0.1,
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


def segment_object(index, pack, knots=TRACK):
    (x0, y0, m0), (x1, y1, m1) = knots[index], knots[index + 1]
    w = x1 - x0
    p4 = [r3(w), r3(y1 - y0), 0]
    p2 = [r3(w / 3), r3(m0 * w / 3), 0]
    p3 = [r3(w - w / 3), r3(y1 - y0 - m1 * w / 3), 0]
    bridge = knots is TRACK and index in BRIDGES
    style = "PIPE" if bridge else ("STRAIGHT" if knots is TRACK and index in STRAIGHT else "BEZIER")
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
        self.out.put(os.path.join(CONTENT, rel), gs.png_bytes(canvas, alpha))

    def json(self, rel, value):
        self.out.put_text(os.path.join(CONTENT, rel), json.dumps(value, indent=2) + "\n")

    def finish(self):
        return self.out.finish()


def main(argv):
    out = Output(argv)
    for pack in range(1, 7):
        out.png("sprites/ground/ground_%d.png" % pack, ground_texture(pack), alpha=False)
        out.png("sprites/ground/top_%d.png" % pack, top_texture(pack))
    out.png("sprites/ground/bridge.png", bridge_texture())
    out.json("sprites/ground/collection.json", {"pixelsPerUnit": 32})
    out.png("sprites/world/shadow.png", shadow_sprite())
    out.png("sprites/world/rover_body.png", rover_body())
    out.png("sprites/world/rover_wheel.png", rover_wheel())
    out.png("sprites/world/water.png", water_texture())
    out.png("sprites/world/splash.png", droplet_sprite())
    strip, splash = water_templates()
    out.json("templates/WaterMesh.json", strip)
    out.json("templates/Splash.json", splash)
    out.json("templates/Shadow.json", shadow_template())
    out.json("sprites/world/collection.json", {"pixelsPerUnit": 100, "sprites": {"shadow": {"pixelsPerUnit": 110}}})
    out.json("templates/TestTrackTerrain.json", terrain_template())
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
