#!/usr/bin/python3
"""Draws and writes the level objects: pick-ups, effects, debris, breakables of every location and
the props, with their templates.

Written under content/ (the game reads them by name):

    sprites/objects/   every picture below, in one collection (100 pixels a unit)
    templates/         the pick-ups Coin, Health, Nitro, Rocket; the pooled effects CarExplodion,
                       TurboParticle, HealthParticle, RocketParticle, Smoke_03, Skull,
                       GroundExplosion, Explosion_01 .. Explosion_09; one debris template per name
                       of the pool's debris table (world1_scrap_brick .. enemyturbo_loc_5_enemy);
                       RacePool (the race scene's pool: one stored copy of every effect and debris
                       key); the breakables Breakable_<location>_<kind>; the props Spike,
                       SwingGate, Windmill, Burner, Jetty and the level kit's (Gate, Barrier,
                       Signpost, Lantern, Stakes, Runes, Plinth, Volcano, Icicle, Rockfall, Cage,
                       Floaters, Buoy, Tumbleweed, Ghost, Wreck, Glint, Bird_<location>,
                       Rockslide_<location>)

Locations: 1 Egypt, 2 Pompeii, 3 Antarctica, 4 Transylvania, 5 the coast, 6 the Necropolis.

The drawing primitives are tools/gen_sprites.py's. Nothing is random but seeded generators, so a
run writes the same bytes every time. From the repository root, standard library only:

    /usr/bin/python3 tools/gen_objects.py            # write everything
    /usr/bin/python3 tools/gen_objects.py --check    # exit 1 when a committed file differs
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

CONTENT = os.path.join(generated.ROOT, "content")
hexc, mixc, draw = gs.hexc, gs.mixc, gs.draw
INK, CREAM, YELLOW, ORANGE = gs.INK, gs.CREAM, gs.YELLOW, gs.ORANGE
PPU = 100
COLLECTION = "objects"


def vgrad(top, bottom, y0, y1):
    return lambda x, y: mixc(top, bottom, (y - y0) / max(1.0, y1 - y0))


def sticker(c, shape, fill, outline=3.5):
    """An ink outline, then the fill: the look of every object of the game."""
    draw(c, gs.offset(shape, 0, 0, outline), INK)
    draw(c, shape, fill)


def shine(c, cx, cy, rx, ry, alpha=0.45):
    draw(c, gs.ellipse(cx, cy, rx, ry), hexc("ffffff", alpha), soft=1.5)


def soft_blob(size, inner, outer, power=1.8):
    """A round soft particle: `inner` at the centre fading to `outer` and clear at the rim."""
    c = gs.Canvas(size, size)
    r = size / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - r, y + 0.5 - r) / r
            if d < 1:
                col = mixc(inner, outer, d)
                c.px[y * size + x] = [col[0], col[1], col[2], col[3] * (1 - d) ** power]
    return c


# ---------------------------------------------------------------- pick-ups

def coin():
    c = gs.Canvas(96, 96)
    draw(c, gs.circle(48, 50, 44), hexc("000000", 0.25), soft=3)
    sticker(c, gs.circle(48, 47, 40), vgrad(hexc("ffe26a"), hexc("f0a018"), 8, 88))
    draw(c, gs.ring(48, 47, 31, 5), hexc("c77c0e"))
    star = [(48 + math.cos(math.radians(-90 + 36 * k)) * (20 if k % 2 == 0 else 9),
             47 + math.sin(math.radians(-90 + 36 * k)) * (20 if k % 2 == 0 else 9)) for k in range(10)]
    draw(c, gs.polygon(star), hexc("fff4c0"))
    shine(c, 34, 30, 12, 7)
    return c


def health():
    c = gs.Canvas(96, 96)
    draw(c, gs.rbox(48, 52, 40, 38, 14), hexc("000000", 0.25), soft=3)
    sticker(c, gs.rbox(48, 48, 36, 34, 12), vgrad(hexc("ffffff"), hexc("dfe4ea"), 14, 82))
    draw(c, gs.rbox(48, 48, 22, 8, 3), hexc("e63b3b"))
    draw(c, gs.rbox(48, 48, 8, 22, 3), hexc("e63b3b"))
    shine(c, 34, 24, 14, 5)
    return c


def nitro():
    c = gs.Canvas(96, 96)
    draw(c, gs.rbox(48, 52, 26, 42, 12), hexc("000000", 0.25), soft=3)
    sticker(c, gs.rbox(48, 52, 22, 36, 10), vgrad(hexc("5fd0ff"), hexc("1769c9"), 16, 88))
    sticker(c, gs.rbox(48, 12, 9, 6, 2), hexc("b9c3cf"), 3)
    bolt = [(54, 26), (36, 56), (48, 56), (42, 80), (62, 46), (50, 46), (58, 26)]
    draw(c, gs.polygon(bolt), YELLOW)
    shine(c, 38, 34, 6, 14, 0.35)
    return c


def rocket_pickup():
    c = gs.Canvas(96, 96)
    draw(c, gs.rbox(48, 54, 40, 34, 10), hexc("000000", 0.25), soft=3)
    sticker(c, gs.rbox(48, 50, 38, 30, 8), vgrad(hexc("8fae4e"), hexc("566d2a"), 20, 80))
    draw(c, gs.rbox(48, 50, 38, 5, 1), hexc("3f5020"))
    body = [(16, 44), (62, 44), (80, 50), (62, 56), (16, 56)]
    sticker(c, gs.polygon(body), vgrad(hexc("f2f2f2"), hexc("b8bcc4"), 44, 56), 3)
    draw(c, gs.polygon([(62, 44), (80, 50), (62, 56)]), hexc("e04a32"))
    draw(c, gs.polygon([(16, 44), (24, 36), (28, 44)]), hexc("e04a32"))
    draw(c, gs.polygon([(16, 56), (24, 64), (28, 56)]), hexc("e04a32"))
    return c


# ---------------------------------------------------------------- effect particles

def fire():
    return soft_blob(64, hexc("fff6c8"), hexc("ff7a1a", 0.9), 1.3)


def smoke():
    c = gs.Canvas(64, 64)
    rng = random.Random("smoke")
    for _ in range(6):
        x, y, r = rng.uniform(22, 42), rng.uniform(22, 42), rng.uniform(12, 18)
        draw(c, gs.circle(x, y, r), hexc("e8e4ea", 0.55), soft=5)
    return c


def flash():
    return soft_blob(64, hexc("ffffff"), hexc("ffd23c", 0.8), 2.2)


def spark():
    c = gs.Canvas(32, 32)
    draw(c, gs.capsules([(6, 26, 26, 6)], 3), hexc("ffe680"), soft=1.5)
    draw(c, gs.capsules([(9, 23, 23, 9)], 1.4), hexc("ffffff"))
    return c


def star():
    c = gs.Canvas(48, 48)
    pts = [(24 + math.cos(math.radians(-90 + 45 * k)) * (22 if k % 2 == 0 else 6),
            24 + math.sin(math.radians(-90 + 45 * k)) * (22 if k % 2 == 0 else 6)) for k in range(8)]
    draw(c, gs.polygon(pts), hexc("ffffff"), soft=1)
    draw(c, gs.circle(24, 24, 6), hexc("fff4c0"))
    return c


def skull():
    c = gs.Canvas(64, 64)
    sticker(c, gs.circle(32, 28, 20), CREAM, 3)
    sticker(c, gs.rbox(32, 46, 11, 8, 3), CREAM, 3)
    draw(c, gs.circle(24, 28, 6), INK)
    draw(c, gs.circle(40, 28, 6), INK)
    draw(c, gs.polygon([(32, 34), (29, 40), (35, 40)]), INK)
    for x in (27, 32, 37):
        draw(c, gs.rbox(x, 49, 1, 4, 0.5), INK)
    return c


def glow_line():
    w, h = 32, 128
    c = gs.Canvas(w, h)
    for y in range(h):
        fade = math.sin(math.pi * (y + 0.5) / h)
        for x in range(w):
            d = abs(x + 0.5 - w / 2) / (w / 2)
            if d < 1:
                c.px[y * w + x] = [1.0, 0.97, 0.8, fade * (1 - d) ** 2]
    return c


# ---------------------------------------------------------------- debris pieces (about 40 px)

def chunk(size, points, fill, seed, detail=None):
    """A shard: an outlined polygon (points in 0..1 of the size), lit from the top left."""
    c = gs.Canvas(size, size)
    pts = [(2 + x * (size - 4), 2 + y * (size - 4)) for x, y in points]
    sticker(c, gs.polygon(pts), fill, 2.5)
    if detail:
        detail(c, size, random.Random(seed))
    return c


SHARD = [(0.1, 0.35), (0.45, 0.08), (0.92, 0.3), (0.8, 0.85), (0.3, 0.92)]
PLANK = [(0.05, 0.38), (0.95, 0.3), (0.95, 0.62), (0.05, 0.7)]
ROUND = [(0.5 + 0.44 * math.cos(a), 0.5 + 0.4 * math.sin(a)) for a in [k * math.pi / 5 for k in range(10)]]


def speckle(colour, count):
    def f(c, size, rng):
        for _ in range(count):
            draw(c, gs.circle(rng.uniform(size * 0.3, size * 0.7), rng.uniform(size * 0.3, size * 0.7), 1.5), colour)
    return f


def grain(colour):
    def f(c, size, rng):
        for k in range(2):
            y = size * (0.45 + 0.12 * k)
            draw(c, gs.capsules([(size * 0.2, y, size * 0.8, y - 1)], 0.8), colour)
    return f


def flame_tongue(size, inner, outer):
    c = gs.Canvas(size, size)
    pts = [(size * 0.5, size * 0.04), (size * 0.78, size * 0.5), (size * 0.66, size * 0.9), (size * 0.34, size * 0.9),
           (size * 0.22, size * 0.5)]
    draw(c, gs.polygon(pts), outer, soft=2)
    draw(c, gs.ellipse(size * 0.5, size * 0.68, size * 0.14, size * 0.2), inner, soft=2)
    return c


def cart_wheel():
    c = gs.Canvas(44, 44)
    sticker(c, gs.ring(22, 22, 15, 6), hexc("8a5a2b"), 2.5)
    for k in range(6):
        a = math.pi * k / 3
        draw(c, gs.capsules([(22, 22, 22 + math.cos(a) * 14, 22 + math.sin(a) * 14)], 1.8), hexc("6b4420"))
    draw(c, gs.circle(22, 22, 4), INK)
    return c


def mill_blade():
    c = gs.Canvas(48, 48)
    sticker(c, gs.polygon([(6, 22), (42, 16), (42, 30), (6, 26)]), hexc("c9a46a"), 2.5)
    draw(c, gs.capsules([(10, 24, 40, 23)], 1), hexc("8a6a3a"))
    return c


def bone():
    c = gs.Canvas(44, 44)
    shape = gs.capsules([(10, 30, 34, 14)], 4)
    sticker(c, shape, CREAM, 2.5)
    for x, y in ((8, 28), (12, 33), (32, 11), (36, 16)):
        sticker(c, gs.circle(x, y, 4.5), CREAM, 2)
    return c


def egg_shell():
    return chunk(36, [(0.15, 0.55), (0.3, 0.2), (0.5, 0.38), (0.7, 0.15), (0.85, 0.5), (0.7, 0.85), (0.3, 0.85)],
                 hexc("f4ead2"), "egg", speckle(hexc("a3c486"), 4))


DEBRIS_COLOURS = {
    "world1_scrap_brick": ("plank", hexc("c8553a"), speckle(hexc("8e3524"), 3)),
    "world1_scrap_vase1": ("shard", hexc("d98a4a"), grain(hexc("fff4dc", 0.6))),
    "world1_scrap_vase2": ("shard", hexc("4aa3b8"), grain(hexc("e8f6ff", 0.6))),
    "world2_scrap_box1": ("plank", hexc("d7a25a"), grain(hexc("8a5a2b"))),
    "world2_scrap_box2": ("plank", hexc("b8803e"), grain(hexc("6b4420"))),
    "world2_scrap_stone": ("shard", hexc("e0b774"), speckle(hexc("b48a4a"), 4)),
    "world3_scrap_barrel_blue": ("plank", hexc("3f7fd1"), grain(hexc("203f6b"))),
    "world3_scrap_barrel_green": ("plank", hexc("4fa35a"), grain(hexc("24532b"))),
    "world3_scrap_barrel_brown": ("plank", hexc("9a6236"), grain(hexc("4e2f18"))),
    "world3_scrap_snow": ("round", hexc("f4fbff"), speckle(hexc("c7e3f2"), 3)),
    "world4_scrap_coffin1": ("plank", hexc("6a4a3a"), grain(hexc("3a2820"))),
    "world4_scrap_coffin2": ("plank", hexc("4a3a4a"), grain(hexc("2a1f2a"))),
    "world4_scrap_coffin3": ("plank", hexc("8a6a4a"), grain(hexc("4a3424"))),
    "world4_scrap_stone": ("shard", hexc("8c8a94"), speckle(hexc("5d5b66"), 4)),
    "dirt_01": ("round", hexc("ffffff"), None),
    "Sprite0": ("shard", hexc("b9b4c0"), None),
    "world2_scrap_box3": ("plank", hexc("3e8fb0"), grain(hexc("1f4f66"))),
    "world2_scrap_box4": ("plank", hexc("d94f3a"), grain(hexc("7a2418"))),
    "world2_scrap_box5": ("plank", hexc("e0c25a"), grain(hexc("8a6a1a"))),
    "world2_scrap_box6": ("plank", hexc("7fbf6a"), grain(hexc("3a6a2a"))),
}

SHAPES = {"plank": PLANK, "shard": SHARD, "round": ROUND}

TURBO_FLAMES = {
    "playrturbo": (hexc("fff6c8"), hexc("ff8a1e", 0.9)),
    "enemyturbo": (hexc("ffe6e6"), hexc("e0452a", 0.9)),
    "dragonturbo": (hexc("e6fff0"), hexc("2fd36a", 0.9)),
    "enemyturbo_loc_1_enemy": (hexc("fff6c8"), hexc("f0a018", 0.9)),
    "enemyturbo_loc_1_enemy_boss": (hexc("ffffff"), hexc("ff4a1a", 0.95)),
    "enemyturbo_loc_2_enemy": (hexc("fff0c8"), hexc("e07a2a", 0.9)),
    "enemyturbo_loc_2_enemy_boss": (hexc("ffffff"), hexc("c8321f", 0.95)),
    "enemyturbo_loc_3_enemy": (hexc("f0fbff"), hexc("4ab4ff", 0.9)),
    "enemyturbo_loc_3_enemy_boss": (hexc("ffffff"), hexc("2a5aff", 0.95)),
    "enemyturbo_loc_4_enemy": (hexc("f6eaff"), hexc("9a4aff", 0.9)),
    "enemyturbo_loc_4_enemy_boss": (hexc("ffffff"), hexc("6a1ad0", 0.95)),
    "enemyturbo_loc_5_enemy": (hexc("e8fffb"), hexc("1fb5a8", 0.9)),
}


def debris_sprites():
    out = {}
    for name, (kind, colour, detail) in DEBRIS_COLOURS.items():
        out[name] = chunk(40, SHAPES[kind], colour, name, detail)
    out["world1_scrap_wheel"] = cart_wheel()
    out["world3_scrap_icicle"] = icicle()
    out["world4_scrap_egg"] = egg_shell()
    out["world4_scrap_body"] = bone()
    out["world6_scrap_mill"] = mill_blade()
    out["effect1_4"] = soft_blob(32, hexc("fff2b0"), hexc("ff6a1a", 0.9), 1.4)
    out["Spark"] = spark()
    out["effect3_2"] = smoke()
    out["gas_leak"] = soft_blob(48, hexc("e6ffd0", 0.8), hexc("7fcf4a", 0.7), 1.6)
    for name, (inner, outer) in TURBO_FLAMES.items():
        out[name] = flame_tongue(40, inner, outer)
    return out


# ---------------------------------------------------------------- breakables (about 80 to 120 px)

def vase(body, band, tall):
    h = 120 if tall else 96
    c = gs.Canvas(80, h)
    cy = h - 40
    sticker(c, gs.ellipse(40, cy, 30, 34), vgrad(body, mixc(body, INK, 0.35), cy - 34, cy + 34))
    sticker(c, gs.rbox(40, cy - 40, 12, 10 if tall else 6, 3), body)
    sticker(c, gs.rbox(40, cy - (52 if tall else 46), 17, 4, 2), body)
    draw(c, gs.rbox(40, cy - 4, 29, 4, 2), band)
    draw(c, gs.rbox(40, cy + 8, 27, 2, 1), band)
    shine(c, 28, cy - 14, 6, 12)
    return c


def brick_block():
    c = gs.Canvas(96, 96)
    sticker(c, gs.rbox(48, 48, 44, 44, 5), hexc("b84a32"))
    for row in range(4):
        y = 12 + row * 22
        shift = 0 if row % 2 == 0 else 14
        for k in range(-1, 4):
            x = 10 + shift + k * 28
            if 4 < x + 12 and x - 12 < 92:
                draw(c, gs.rbox(max(16, min(80, x)), y + 4, 12, 8, 2), hexc("d8674a"))
    shine(c, 30, 16, 18, 4, 0.25)
    return c


def crate(body, dark, size=96):
    c = gs.Canvas(size, size)
    m = size / 2
    sticker(c, gs.rbox(m, m, m - 5, m - 5, 6), body)
    draw(c, gs.rbox(m, m, m - 12, m - 12, 3), mixc(body, dark, 0.25))
    draw(c, gs.capsules([(14, 14, size - 14, size - 14)], 5), dark)
    draw(c, gs.capsules([(14, 14, size - 14, size - 14)], 3), body)
    for k in range(3):
        y = size * (0.3 + 0.2 * k)
        draw(c, gs.capsules([(14, y, size * 0.4, y)], 0.8), dark)
    shine(c, m - 18, 14, 18, 4, 0.3)
    return c


def stone_block(body, seed, size=96):
    rng = random.Random(seed)
    c = gs.Canvas(size, size)
    pts = []
    for k in range(9):
        a = 2 * math.pi * k / 9 - math.pi / 2
        r = size * 0.44 * rng.uniform(0.86, 1.0)
        pts.append((size / 2 + math.cos(a) * r, size / 2 + 4 + math.sin(a) * r * 0.9))
    sticker(c, gs.polygon(pts), vgrad(mixc(body, CREAM, 0.25), mixc(body, INK, 0.3), 6, size - 6))
    for _ in range(5):
        draw(c, gs.circle(rng.uniform(size * 0.25, size * 0.75), rng.uniform(size * 0.35, size * 0.8), rng.uniform(2, 4)),
             mixc(body, INK, 0.4))
    shine(c, size * 0.36, size * 0.26, 12, 5, 0.3)
    return c


def barrel(body):
    c = gs.Canvas(80, 104)
    sticker(c, gs.rbox(40, 52, 32, 46, 14), vgrad(mixc(body, CREAM, 0.2), mixc(body, INK, 0.35), 6, 98))
    for y in (22, 82):
        draw(c, gs.rbox(40, y, 33, 4, 2), hexc("5d5666"))
    draw(c, gs.rbox(40, 52, 12, 8, 3), hexc("fff4dc", 0.85))
    shine(c, 26, 40, 5, 18, 0.3)
    return c


def ice_block():
    c = gs.Canvas(96, 96)
    sticker(c, gs.rbox(48, 48, 42, 42, 8), vgrad(hexc("e8fbff", 0.95), hexc("7fc6ee", 0.95), 6, 90))
    draw(c, gs.capsules([(22, 30, 40, 50), (40, 50, 36, 70)], 1.5), hexc("ffffff", 0.8))
    shine(c, 30, 20, 16, 5, 0.6)
    return c


def coffin(body, trim):
    c = gs.Canvas(72, 128)
    pts = [(36, 6), (64, 30), (56, 122), (16, 122), (8, 30)]
    sticker(c, gs.polygon(pts), vgrad(mixc(body, CREAM, 0.12), mixc(body, INK, 0.3), 6, 122))
    draw(c, gs.rbox(36, 52, 4, 18, 1.5), trim)
    draw(c, gs.rbox(36, 44, 12, 4, 1.5), trim)
    return c


def tombstone():
    c = gs.Canvas(80, 104)
    sticker(c, gs.rbox(40, 60, 32, 42, 4), vgrad(hexc("a9a7b2"), hexc("6d6b76"), 20, 100))
    sticker(c, gs.circle(40, 36, 32), hexc("a9a7b2"))
    draw(c, gs.rbox(40, 52, 3, 16, 1), hexc("5d5b66"))
    draw(c, gs.rbox(40, 46, 11, 3, 1), hexc("5d5b66"))
    return c


def gas_can():
    c = gs.Canvas(80, 104)
    sticker(c, gs.rbox(40, 58, 30, 40, 10), vgrad(hexc("ffd23c"), hexc("e08a12"), 20, 98))
    sticker(c, gs.rbox(40, 14, 10, 6, 2), hexc("5d5666"), 3)
    draw(c, gs.polygon([(40, 40), (26, 72), (54, 72)]), INK)
    draw(c, gs.polygon([(40, 46), (30, 68), (50, 68)]), hexc("ffd23c"))
    draw(c, gs.rbox(40, 56, 2, 6, 1), INK)
    return c


def lava_rock():
    c = stone_block(hexc("4a3a44"), "lava")
    for (x, y) in ((36, 50), (58, 64), (48, 36)):
        draw(c, gs.capsules([(x - 6, y, x + 6, y + 3)], 1.6), hexc("ff7a1a"), soft=1)
    return c


# ---------------------------------------------------------------- props

def spike_row(w, h, step, tip, foot, top, bottom):
    """Five sharp points in a row, each 20 wide at its foot, `step` apart, from y `tip` to `foot`."""
    c = gs.Canvas(w, h)
    for k in range(5):
        x = 16 + k * step
        sticker(c, gs.polygon([(x - 10, foot), (x, tip), (x + 10, foot)]), vgrad(hexc(top), hexc(bottom), tip, foot), 3)
    return c


def spikes():
    return spike_row(128, 96, 24, 8, 90, "eef2f6", "7d8794")


def spike_base():
    """The plinth the spikes hide in until they shoot out."""
    c = gs.Canvas(144, 90)
    sticker(c, gs.rbox(72, 47, 66, 39, 6), vgrad(hexc("7a7f8c"), hexc("3a3d46"), 8, 86))
    draw(c, gs.rbox(72, 12, 60, 3, 1), hexc("2b2436"))
    for k in range(6):
        x = 18 + k * 22
        draw(c, gs.polygon([(x, 40), (x + 11, 40), (x + 3, 62), (x - 8, 62)]), hexc("ffd23c"))
    for x in (16, 128):
        for y in (26, 74):
            draw(c, gs.circle(x, y, 3.5), hexc("b9b4c0"))
    return c


def gate_arm():
    c = gs.Canvas(320, 40)
    sticker(c, gs.rbox(160, 20, 152, 12, 6), hexc("f4f4f4"))
    for k in range(6):
        x = 30 + k * 52
        draw(c, gs.polygon([(x, 9), (x + 24, 9), (x + 10, 31), (x - 14, 31)]), hexc("e63b3b"))
    draw(c, gs.circle(22, 20, 7), INK)
    return c


def gate_post():
    c = gs.Canvas(48, 160)
    sticker(c, gs.rbox(24, 84, 14, 72, 4), vgrad(hexc("f0c23a"), hexc("c88a12"), 12, 156))
    for y in (40, 80, 120):
        draw(c, gs.rbox(24, y, 14, 6, 0), INK)
    return c


def windmill_blades():
    c = gs.Canvas(200, 200)
    for k in range(4):
        a = math.pi / 2 * k
        ca, sa = math.cos(a), math.sin(a)

        def rot(px, py):
            return 100 + px * ca - py * sa, 100 + px * sa + py * ca
        sticker(c, gs.polygon([rot(10, -6), rot(92, -18), rot(92, 14), rot(10, 6)]), hexc("fff4dc"), 3)
        draw(c, gs.polygon([rot(30, -7), rot(88, -15), rot(88, -2), rot(30, -1)]), hexc("e8c79a"))
    sticker(c, gs.circle(100, 100, 12), hexc("8a5a2b"), 3)
    return c


def windmill_tower():
    c = gs.Canvas(140, 240)
    sticker(c, gs.polygon([(40, 236), (56, 20), (84, 20), (100, 236)]), vgrad(hexc("d96a4a"), hexc("9a3a2a"), 20, 236))
    draw(c, gs.rbox(70, 140, 12, 20, 10), INK)
    draw(c, gs.rbox(70, 140, 9, 17, 8), hexc("3a2430"))
    sticker(c, gs.polygon([(48, 24), (70, 2), (92, 24)]), hexc("6b4420"), 3)
    return c


def jetty():
    """Planks on posts: a small pier that a stack of breakables stands on."""
    c = gs.Canvas(400, 120)
    for x in (30, 140, 260, 370):
        sticker(c, gs.rbox(x, 78, 9, 40, 3), vgrad(hexc("8a5a2b"), hexc("4e2f18"), 40, 118), 3)
    sticker(c, gs.rbox(200, 24, 192, 14, 4), vgrad(hexc("d9a25e"), hexc("9a6236"), 10, 38), 3.5)
    for x in range(40, 400, 48):
        draw(c, gs.rbox(x, 24, 1.2, 12, 0.5), hexc("6b4420"))
    draw(c, gs.rbox(200, 16, 186, 2, 1), hexc("ffe2a8", 0.6))
    return c


def burner_grate():
    c = gs.Canvas(128, 48)
    sticker(c, gs.rbox(64, 28, 58, 14, 4), vgrad(hexc("5d5666"), hexc("2b2436"), 14, 42))
    for x in range(18, 116, 16):
        draw(c, gs.rbox(x, 20, 4, 3, 1), hexc("ff8a1e"))
    return c


# ---------------------------------------------------------------- templates

def sprite_comp(name, layer="Default", order=0, colour=None, scale=None):
    comp = {"type": "CollectionSprite", "collection": COLLECTION, "sprite": name, "sortingLayer": layer,
            "sortingOrder": order}
    if colour:
        comp["color"] = colour
    if scale:
        comp["scale"] = scale
    return comp


def particles(sprite, **values):
    comp = {"type": "ParticleSystem", "sortingLayer": "Particles", "sprite": COLLECTION + "/" + sprite,
            "looping": False, "duration": 0.15, "emissionRate": 0, "spreadAngle": 360}
    comp.update(values)
    return comp


def effect(name, systems):
    """A pooled effect: its particle systems (the first on the root) and the watcher that gives it
    back to the pool once they have died."""
    root = {"name": name, "components": [systems[0], {"type": "DeactivateParticle"}]}
    if len(systems) > 1:
        root["children"] = [{"name": "%s_%d" % (name, i), "components": [s]} for i, s in enumerate(systems[1:], 1)]
    return root


def blast(tint, size=1.0, smoke_amount=8, sparks=10):
    return [
        particles("flash", burstCount=1, startSpeed=0, startLifetime=0.25, startSize=3.2 * size, endSize=4.5 * size,
                  startColor=tint, endColor="#FFFFFF00"),
        particles("fire", burstCount=14, startSpeed=4 * size, startLifetime=0.55, startSize=1.3 * size,
                  endSize=0.3 * size, startColor="#FFF1B0", endColor=tint[:7] + "00", gravityModifier=-0.3),
        particles("smoke", burstCount=smoke_amount, startSpeed=1.6 * size, startLifetime=1.1, startSize=0.9 * size,
                  endSize=2.4 * size, startColor="#6E6470C0", endColor="#6E647000", gravityModifier=-0.15),
        particles("Spark", burstCount=sparks, startSpeed=9 * size, startLifetime=0.45, startSize=0.35,
                  endSize=0.2, startColor="#FFF4C0", endColor="#FFB03000", gravityModifier=1.2),
    ]


EXPLOSION_TINTS = ["#FF9A2EFF", "#FFCF3AFF", "#FF6A3AFF", "#7FD3FFFF", "#B07FFFFF", "#7FEF8AFF", "#FF7FD0FF",
                   "#FFFFFFFF", "#FF4A2AFF"]


def effect_templates():
    out = {
        "CarExplodion": effect("CarExplodion", blast("#FF8A2EFF", 1.4, 12, 16)),
        "GroundExplosion": effect("GroundExplosion", [
            particles("fire", burstCount=24, startSpeed=8, spreadAngle=40, startLifetime=0.9, startSize=1.4,
                      endSize=0.4, startColor="#FFE080", endColor="#FF3A1A00", gravityModifier=0.6),
            particles("smoke", burstCount=10, startSpeed=3, spreadAngle=60, startLifetime=1.5, startSize=1,
                      endSize=3, startColor="#4A3A44C0", endColor="#4A3A4400", gravityModifier=-0.1)]),
        "TurboParticle": effect("TurboParticle", [
            particles("fire", burstCount=16, startSpeed=3, startLifetime=0.6, startSize=0.9, endSize=0.1,
                      startColor="#8FE0FF", endColor="#2A7FFF00"),
            particles("star", burstCount=6, startSpeed=2, startLifetime=0.8, startSize=0.6, endSize=0.1)]),
        "HealthParticle": effect("HealthParticle", [
            particles("fire", burstCount=16, startSpeed=3, startLifetime=0.6, startSize=0.9, endSize=0.1,
                      startColor="#9FFF9A", endColor="#2AD04A00"),
            particles("star", burstCount=6, startSpeed=2, startLifetime=0.8, startSize=0.6, endSize=0.1)]),
        "RocketParticle": effect("RocketParticle", [
            particles("fire", burstCount=16, startSpeed=3, startLifetime=0.6, startSize=0.9, endSize=0.1,
                      startColor="#FFD27A", endColor="#FF6A1A00"),
            particles("star", burstCount=6, startSpeed=2, startLifetime=0.8, startSize=0.6, endSize=0.1)]),
        "Smoke_03": effect("Smoke_03", [
            particles("smoke", burstCount=6, startSpeed=0.8, startLifetime=1.2, startSize=0.8, endSize=2.2,
                      startColor="#A8A0ACB0", endColor="#A8A0AC00", gravityModifier=-0.2)]),
        "Skull": effect("Skull", [
            particles("skull", burstCount=1, startSpeed=1.2, spreadAngle=0, startLifetime=1.4, startSize=1.2,
                      endSize=1.5, startColor="#FFFFFFFF", endColor="#FFFFFF00", gravityModifier=-0.1)]),
    }
    for i, tint in enumerate(EXPLOSION_TINTS, 1):
        name = "Explosion_%02d" % i
        out[name] = effect(name, blast(tint, 0.7 + 0.05 * i, 6, 8))
    return out


def debris_template(name):
    return {"name": name, "components": [sprite_comp(name, "Particles", 5)]}


def pickup_template(name, kind, cost, sprite):
    # The glow: a beam that widens, sparks raining through it, then narrowing (BoostEffect).
    glow = {"name": "Glow", "position": [0, 0, 0.1],
            "components": [{"type": "BoostEffect", "_Time": 1.8, "_Line": "Glow/Line", "_Particle": "Glow/Spark",
                            "Speed": 12}],
            "children": [
                {"name": "Line", "scale": [1.4, 1.6, 1], "components": [sprite_comp("glow_line", "Default", 1)]},
                {"name": "Spark", "scale": [0.08, 0.08, 1], "components": [sprite_comp("star", "Default", 3)]}]}
    return {"name": name, "components": [
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.45},
        {"type": "Boosts", "BoostType": kind, "Cost": cost},
        sprite_comp(sprite, "Default", 4)],
        "children": [glow]}


def breakable(name, sprite, size, health, scrap, crash, explosion, mass, shadow, coll="col_wood", circle=False):
    collider = {"type": "CircleCollider2D", "radius": size[0] / 2} if circle else \
        {"type": "BoxCollider2D", "size": size}
    return {"name": name, "components": [
        {"type": "Rigidbody2D", "mass": mass},
        collider,
        sprite_comp(sprite, "Default", 2),
        {"type": "ObjectActor", "Health": health, "isCrushCheck": True, "CollisionSound": coll, "CrashSound": crash,
         "scrap": scrap, "amountScraps": 8, "explosion": explosion, "ShadowSize": shadow}]}


# (template, sprite function, sprite name, collider size, health, debris, crash sound, effect, mass, circle)
BREAKABLES = [
    ("Breakable_1_Vase", lambda: vase(hexc("d98a4a"), hexc("fff4dc"), True), "w1_vase1", [0.6, 1.1], 12,
     "w1_vase1", "crash_glass", "expl2", 2, False),
    ("Breakable_1_Urn", lambda: vase(hexc("4aa3b8"), hexc("ffd23c"), False), "w1_vase2", [0.6, 0.85], 12,
     "w1_vase2", "crash_glass", "expl2", 2, False),
    ("Breakable_1_Bricks", brick_block, "w1_bricks", [0.9, 0.9], 30, "w1_brick", "crash_brick", "expl1", 6, False),
    ("Breakable_2_Crate", lambda: crate(hexc("d7a25a"), hexc("6b4420")), "w2_crate1", [0.9, 0.9], 20, "w2_box1",
     "crash_box", "expl1", 4, False),
    ("Breakable_2_Chest", lambda: crate(hexc("b8803e"), hexc("4e2f18")), "w2_crate2", [0.9, 0.9], 25, "w2_box2",
     "crash_box2", "expl3", 5, False),
    ("Breakable_2_Stone", lambda: stone_block(hexc("e0b774"), "w2"), "w2_stone", [0.9, 0.85], 40, "w2_stone",
     "crash_stone", "expl1", 8, True),
    ("Breakable_3_BarrelBlue", lambda: barrel(hexc("3f7fd1")), "w3_barrel_blue", [0.72, 0.98], 20,
     "w3_barrel_blue", "crash_barrel", "expl4", 4, False),
    ("Breakable_3_BarrelGreen", lambda: barrel(hexc("4fa35a")), "w3_barrel_green", [0.72, 0.98], 20,
     "w3_barrel_green", "crash_barrel", "expl6", 4, False),
    ("Breakable_3_BarrelBrown", lambda: barrel(hexc("9a6236")), "w3_barrel_brown", [0.72, 0.98], 20,
     "w3_barrel_brown", "crash_barrel", "expl1", 4, False),
    ("Breakable_3_Ice", ice_block, "w3_ice", [0.9, 0.9], 15, "w3_icicle", "crash_ice", "expl4", 3, False),
    ("Breakable_4_Coffin", lambda: coffin(hexc("6a4a3a"), hexc("ffd23c")), "w4_coffin1", [0.6, 1.2], 20,
     "w4_coffin1", "crash_coffin", "expl5", 4, False),
    ("Breakable_4_CoffinDark", lambda: coffin(hexc("4a3a4a"), hexc("b9b4c0")), "w4_coffin2", [0.6, 1.2], 20,
     "w4_coffin2", "crash_coffin", "expl5", 4, False),
    ("Breakable_4_Tomb", tombstone, "w4_tomb", [0.75, 0.95], 35, "w4_stone", "crash_bones", "expl7", 7, False),
    ("Breakable_5_Crate", lambda: crate(hexc("3e8fb0"), hexc("1f4f66")), "w5_crate1", [0.9, 0.9], 20, "scrap9",
     "crash_box", "expl4", 4, False),
    ("Breakable_5_CrateRed", lambda: crate(hexc("d94f3a"), hexc("7a2418")), "w5_crate2", [0.9, 0.9], 20, "scrap10",
     "crash_box2", "expl3", 4, False),
    ("Breakable_6_GasCan", gas_can, "w6_gas", [0.72, 0.98], 10, "gas_leak", "crash_barrel", "exp9", 3, False),
    ("Breakable_6_LavaRock", lava_rock, "w6_rock", [0.9, 0.85], 40, "w4_stone", "crash_stone", "exp8", 8, True),
]


# A prop is one unit for the object activator: it sleeps, with all its parts, while it lies outside
# the window around the camera (a spike at rest would otherwise run and log every frame).
GROUP = {"type": "ObjectGroup"}


def spike_template():
    # The blade rides a slider of the plinth with its axis pointing down, so the motor's negative
    # speed drives it up: out at the lower limit (0, the connected anchor 0.75 above the plinth's
    # top), back at rest inside the plinth at the upper (1.2). The plinth and its own blade do not
    # collide (they are joined).
    return {"name": "Spike", "components": [GROUP, {"type": "Rigidbody2D", "bodyType": "Static"},
                                             {"type": "BoxCollider2D", "size": [1.44, 0.9], "offset": [0, -0.45]}],
            "children": [
                {"name": "Base", "position": [0, -0.45, 0], "components": [sprite_comp("spike_base", "Forward", 4)]},
                {"name": "Blade", "position": [0, -0.45, 0],
                 "components": [
                     {"type": "Rigidbody2D", "mass": 3, "gravityScale": 0},
                     {"type": "BoxCollider2D", "size": [1.2, 0.9]},
                     sprite_comp("spikes", "Default", 3),
                     {"type": "SliderJoint2D", "connectedBody": "Spike", "autoConfigureConnectedAnchor": False,
                      "connectedAnchor": [0, 0.75], "autoConfigureAngle": False, "angle": 270, "useLimits": True,
                      "limits": {"min": 0, "max": 1.2}},
                     {"type": "SpikeController", "slider": "Spike/Blade", "speed": 6, "force": 4000, "damage": 10,
                      "loop": True, "SoundType": "game_gate"}]},
                {"name": "Trigger", "position": [-3, 1, 0],
                 "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [2, 4]},
                                {"type": "SpikeTrigger", "spike": "Spike/Blade"}]}]}


def swing_gate_template():
    # A barrier arm that swings up out of the way when a wheel rolls into its trigger.
    # The arm hangs above the roofs of the cars, the opponents' trucks too, when it is up, so an open
    # gate lets them through.
    return {"name": "SwingGate", "components": [GROUP], "children": [
        {"name": "Post", "position": [0, 1.75, 0], "scale": [1, 2.2, 1], "components": [sprite_comp("gate_post", "Default", 2)]},
        {"name": "Arm", "position": [0, 3.3, 0],
         "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
         "children": [{"name": "Bar", "position": [-1.38, 0, 0],
                       "components": [sprite_comp("gate_arm", "Default", 3),
                                      {"type": "BoxCollider2D", "size": [3.0, 0.24]}]}]},
        # Far enough ahead that the arm is up before a car at full speed (30 m/s) gets there, and
        # high enough that a car flying a jump over it opens it too.
        {"name": "Trigger", "position": [-14, 8, 0],
         "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1.5, 30]},
                        {"type": "CircleRotator", "Body": "SwingGate/Arm", "Tilt": -80, "Speed": 260,
                         "StartSound": "col_metal", "FinishSound": "none"}]}]}


def windmill_template():
    return {"name": "Windmill", "components": [GROUP], "children": [
        {"name": "Tower", "position": [0, 1.2, 0], "components": [sprite_comp("windmill_tower", "Decor_Far", 1)]},
        {"name": "Blades", "position": [0, 2.1, 0],
         "components": [sprite_comp("windmill_blades", "Decor_Far", 2), {"type": "Rotate", "speed": -1.01}]}]}


def jetty_template():
    return {"name": "Jetty", "components": [sprite_comp("jetty", "Default", 1), {"type": "BoxCollider2D", "size": [3.9, 0.28],
                                                                                "offset": [0, 0.36]}]}


def burner_template():
    fire_jet = particles("fire", looping=True, duration=1, emissionRate=40, burstCount=0, spreadAngle=18,
                         startSpeed=5.5, startLifetime=0.55, startSize=0.9, endSize=0.25, startColor="#FFE27A",
                         endColor="#FF3A1A00", gravityModifier=-0.2)
    return {"name": "Burner", "components": [GROUP, sprite_comp("burner", "Default", 2)],
            "children": [
                {"name": "Flame", "position": [0, 0.2, 0], "components": [fire_jet]},
                # Lit by a car coming up to it, on the ground beside it or passing below it.
                {"name": "Trigger", "position": [-2, 0, 0],
                 "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [3, 12]},
                                {"type": "StartBurner", "ParticleObj": "Burner/Flame", "Once": False}]}]}


POOLED_DEBRIS = ["world1_scrap_brick", "world1_scrap_vase1", "world1_scrap_vase2", "world1_scrap_wheel",
                 "world2_scrap_box1", "world2_scrap_box2", "world2_scrap_stone", "world3_scrap_barrel_blue",
                 "world3_scrap_barrel_green", "world3_scrap_barrel_brown", "world3_scrap_icicle",
                 "world3_scrap_snow", "world4_scrap_coffin1", "world4_scrap_coffin2", "world4_scrap_coffin3",
                 "world4_scrap_stone", "dirt_01", "effect1_4", "Spark", "effect3_2", "Sprite0", "playrturbo",
                 "enemyturbo", "dragonturbo", "world4_scrap_egg", "world4_scrap_body", "world2_scrap_box5",
                 "world2_scrap_box6", "world2_scrap_box3", "world2_scrap_box4", "gas_leak", "world6_scrap_mill",
                 "enemyturbo_loc_1_enemy", "enemyturbo_loc_1_enemy_boss", "enemyturbo_loc_2_enemy",
                 "enemyturbo_loc_2_enemy_boss", "enemyturbo_loc_3_enemy", "enemyturbo_loc_3_enemy_boss",
                 "enemyturbo_loc_4_enemy", "enemyturbo_loc_4_enemy_boss", "enemyturbo_loc_5_enemy"]

POOLED_EFFECTS = ["CarExplodion", "TurboParticle", "HealthParticle", "RocketParticle", "Smoke_03", "Skull",
                  "GroundExplosion"] + ["Explosion_%02d" % i for i in range(1, 10)]


def race_pool_template():
    """The race scene's pool as a scene stores it: under groups at the world origin one copy of
    every key, listed in ClassObjects; the pool grows a key's list when a burst needs more."""
    keys = POOLED_EFFECTS + POOLED_DEBRIS
    groups = [{"name": "_" + k, "children": [{"name": k, "template": k, "active": False}]} for k in keys]
    stored = [{"Key": k, "Value": ["_%s/%s" % (k, k)]} for k in keys]
    return {"name": "EffectsPool", "components": [{"type": "Pool", "poolObject": "EffectsPool", "ClassObjects": stored}],
            "children": groups}


# ---------------------------------------------------------------- the kit of moving and reacting props
# Each prop is one unit for the object activator (GROUP). What each one does, on whom:
#   Gate (CircleRotator: swings up when a wheel rolls into its trigger), Barrier (CircleRotatorPlayer:
#   the same for the player car's parts), Signpost (StepRotator: turns a quarter while the player car
#   stays by it), Lantern (Rotator: a pendulum on its hinge's motor; RockingTransform on its cage),
#   Stakes (Damager), Runes (MagicCircle on a glyph on the ground), Plinth (TransformChanging lifts its
#   platform, PositionRecovery carries the flag along, Appear grows the gem, Appear1 eases the crown's
#   scale, the goal set per placement), Bird (BirdScript), Volcano (VulcanoBang on its cone, Explosion
#   lights its lava, IgnorePauseParticle keeps its smoke going in a pause), Icicle (Deblocker_For_Car
#   drops it, ResetCollider takes it away on the ground), Rockfall (Freezer: also for opponents), Cage
#   (ElevatorObj drops it), Floaters (Deblocker and Pusher lift two crates against gravity for a
#   moment), Buoy (Reverser on a slider: it bobs), Rockslide (AwakePhysIfCar lets heavy breakables
#   tumble from a ledge), Tumbleweed (Pumper rolls it at the car), Ghost (DestroyIfCar), Wreck
#   (CarDestroy), Glint (BoostParticle).

def bird_picture(body, wing, bat):
    c = gs.Canvas(96, 64)
    if bat:
        wing_shape = gs.polygon([(48, 30), (8, 14), (16, 30), (4, 38), (24, 38), (48, 40), (72, 38), (92, 38),
                                 (80, 30), (88, 14)])
    else:
        wing_shape = gs.polygon([(48, 32), (12, 12), (20, 30), (48, 40), (76, 30), (84, 12)])
    sticker(c, wing_shape, wing)
    sticker(c, gs.ellipse(48, 36, 16, 10), body)
    draw(c, gs.circle(40, 33, 2.2), hexc("ffffff") if bat else INK)
    if not bat:
        draw(c, gs.polygon([(30, 36), (22, 38), (30, 40)]), ORANGE)
    return c


def volcano_cone():
    """A low cone the cars drive over, 3.6 by 1 m, its crater aglow."""
    c = gs.Canvas(360, 100)
    sticker(c, gs.polygon([(6, 96), (132, 14), (228, 14), (354, 96)]), vgrad(hexc("7a5a4e"), hexc("3a2824"), 14, 96))
    draw(c, gs.ellipse(180, 16, 40, 5), hexc("ffb040"))
    for x0, x1 in ((160, 100), (200, 262)):
        draw(c, gs.capsules([(x0, 20, (x0 + x1) / 2, 52), ((x0 + x1) / 2, 52, x1, 84)], 3), hexc("ff6a1a"))
    return c


def lantern():
    c = gs.Canvas(64, 96)
    sticker(c, gs.rbox(32, 56, 18, 26, 6), vgrad(hexc("4a3f5a"), hexc("2a2436"), 30, 82))
    draw(c, gs.rbox(32, 56, 11, 18, 4), hexc("ffd86a"))
    draw(c, gs.circle(32, 56, 16), hexc("ffe08a", 0.35), soft=8)
    sticker(c, gs.polygon([(14, 30), (32, 12), (50, 30)]), hexc("3a3248"))
    return c


def chain():
    c = gs.Canvas(16, 160)
    for y in range(6, 160, 14):
        draw(c, gs.ring(8, y, 5, 2), hexc("8a8494"))
    return c


def stakes():
    return spike_row(160, 64, 32, 6, 62, "c8b08a", "7a5a3a")


def runes():
    c = gs.Canvas(200, 60)
    draw(c, gs.ring(100, 30, 90, 4), hexc("8cffb0", 0.8))
    draw(c, gs.ring(100, 30, 70, 2.5), hexc("8cffb0", 0.6))
    for k in range(8):
        a = math.pi * 2 * k / 8
        draw(c, gs.circle(100 + math.cos(a) * 80, 30 + math.sin(a) * 22, 4), hexc("c8ffd8"))
    return c


def plinth_top():
    c = gs.Canvas(200, 48)
    sticker(c, gs.rbox(100, 24, 94, 18, 4), vgrad(hexc("e8d8b8"), hexc("a8906c"), 6, 42))
    return c


def pillar():
    c = gs.Canvas(120, 240)
    sticker(c, gs.rbox(60, 120, 44, 112, 3), vgrad(hexc("d8c8a8"), hexc("8a7658"), 8, 232))
    for y in range(30, 230, 40):
        draw(c, gs.rbox(60, y, 44, 2, 0), hexc("6a5840", 0.6))
    return c


def flag():
    c = gs.Canvas(80, 120)
    draw(c, gs.capsules([(10, 118, 10, 6)], 3), INK)
    sticker(c, gs.polygon([(12, 8), (74, 24), (12, 42)]), hexc("e8413a"), 3)
    return c


def gem():
    c = gs.Canvas(64, 64)
    sticker(c, gs.polygon([(32, 4), (58, 26), (32, 60), (6, 26)]), vgrad(hexc("8ae8ff"), hexc("2a78d0"), 4, 60))
    shine(c, 24, 20, 8, 5)
    return c


def crown():
    """The plinth's prize: a gold crown of three points with a red stone, drawn gold rather than a
    tinted gem (the blue gem under a gold tint reads green)."""
    c = gs.Canvas(64, 64)
    sticker(c, gs.polygon([(6, 54), (4, 16), (20, 32), (32, 8), (44, 32), (60, 16), (58, 54)]),
            vgrad(hexc("ffe88a"), hexc("d08a10"), 8, 54))
    draw(c, gs.rbox(32, 49, 26, 4, 2), hexc("b87208"))
    draw(c, gs.circle(32, 38, 5.5), hexc("d6413a"))
    shine(c, 22, 26, 7, 4)
    return c


def icicle():
    c = gs.Canvas(48, 120)
    sticker(c, gs.polygon([(4, 4), (44, 4), (26, 116), (22, 116)]), vgrad(hexc("e8f8ff"), hexc("7fc0e8"), 4, 116), 3)
    return c


def boulder():
    c = gs.Canvas(100, 90)
    sticker(c, gs.polygon([(10, 60), (24, 16), (60, 6), (92, 30), (88, 74), (44, 86)]),
            vgrad(hexc("8a7466"), hexc("4a3a32"), 6, 86))
    return c


def cage():
    c = gs.Canvas(100, 110)
    sticker(c, gs.rbox(50, 60, 40, 44, 6), hexc("4a3a2a", 0.0))
    for x in range(18, 90, 16):
        draw(c, gs.capsules([(x, 18, x, 102)], 3), hexc("5a5666"))
    draw(c, gs.rbox(50, 18, 42, 6, 3), hexc("3a3644"))
    draw(c, gs.rbox(50, 102, 42, 6, 3), hexc("3a3644"))
    return c


def buoy():
    c = gs.Canvas(80, 100)
    sticker(c, gs.polygon([(12, 90), (26, 30), (54, 30), (68, 90)]), hexc("e8413a"))
    draw(c, gs.rbox(40, 60, 18, 8, 2), hexc("ffffff"))
    sticker(c, gs.circle(40, 20, 10), hexc("ffd23c"), 3)
    return c


def tumbleweed():
    c = gs.Canvas(96, 96)
    rng = random.Random("tumbleweed")
    for _ in range(26):
        a = rng.uniform(0, math.pi * 2)
        r = rng.uniform(20, 40)
        draw(c, gs.capsules([(48 + math.cos(a) * r, 48 + math.sin(a) * r, 48 - math.cos(a + 1) * r * 0.8,
                              48 - math.sin(a + 1) * r * 0.8)], 2), hexc("a8804a"))
    draw(c, gs.ring(48, 48, 40, 3), hexc("8a6234"))
    return c


def ghost():
    c = gs.Canvas(90, 110)
    sticker(c, gs.polygon([(10, 100), (10, 40), (24, 12), (66, 12), (80, 40), (80, 100), (66, 88), (52, 100),
                           (38, 88), (24, 100)]), hexc("e8f4f0", 0.9))
    draw(c, gs.ellipse(34, 44, 6, 9), INK)
    draw(c, gs.ellipse(56, 44, 6, 9), INK)
    return c


def wreck(broken):
    c = gs.Canvas(220, 110)
    body = vgrad(hexc("8a6a5a"), hexc("4a3a34"), 20, 90)
    if broken:
        sticker(c, gs.polygon([(10, 96), (30, 70), (80, 66), (96, 84), (120, 74), (150, 80), (210, 96)]), body)
        for x in (60, 160):
            draw(c, gs.circle(x, 98, 10), INK)
    else:
        sticker(c, gs.polygon([(10, 80), (26, 54), (70, 50), (92, 24), (150, 24), (176, 50), (210, 56), (210, 84),
                               (10, 84)]), body)
        draw(c, gs.polygon([(98, 30), (146, 30), (166, 50), (90, 50)]), hexc("2b2436"))
        for x in (52, 168):
            draw(c, gs.circle(x, 86, 18), INK)
            draw(c, gs.circle(x, 86, 7), hexc("8c8794"))
    draw(c, gs.circle(120, 40, 12), hexc("ff8a2a", 0.5), soft=8)
    return c


def glint():
    c = gs.Canvas(48, 48)
    draw(c, gs.polygon([(24, 2), (28, 20), (46, 24), (28, 28), (24, 46), (20, 28), (2, 24), (20, 20)]),
         hexc("fff4b0"))
    draw(c, gs.circle(24, 24, 6), hexc("ffffff"))
    return c


def signpost():
    c = gs.Canvas(140, 140)
    sticker(c, gs.rbox(70, 70, 60, 22, 6), vgrad(hexc("e8b86a"), hexc("a8743a"), 48, 92))
    sticker(c, gs.polygon([(120, 52), (138, 70), (120, 88)]), hexc("c88a4a"))
    draw(c, gs.capsules([(30, 70, 104, 70)], 4), INK)
    return c


KIT_PICTURES = {
    "bird": lambda: bird_picture(hexc("f4f0e8"), hexc("d8d0c0"), False),
    "bird_dark": lambda: bird_picture(hexc("2a2436"), hexc("3a3248"), False),
    "bat": lambda: bird_picture(hexc("3a2a48"), hexc("2a1e36"), True),
    "volcano_cone": volcano_cone, "lantern": lantern, "chain": chain, "stakes": stakes, "runes": runes,
    "plinth_top": plinth_top, "pillar": pillar, "flag": flag, "gem": gem, "crown": crown, "icicle": icicle, "boulder": boulder,
    "cage": cage, "buoy": buoy, "tumbleweed": tumbleweed, "ghost": ghost, "wreck_0": lambda: wreck(False),
    "wreck_1": lambda: wreck(True), "glint": glint, "signpost": signpost,
}


def trigger(name, x, y, w, h, *components):
    return {"name": name, "position": [x, y, 0],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [w, h]}] + list(components)}


def gate_template(name, player):
    """The swing gate, opened by a wheel (Gate) or by any part of the player car (Barrier)."""
    gate = swing_gate_template()
    gate["name"] = name
    trig = gate["children"][2]["components"][1]
    trig["Body"] = name + "/Arm"
    if player:
        trig["type"] = "CircleRotatorPlayer"
        del trig["StartSound"], trig["FinishSound"]
    return gate


def kit_templates():
    dyn = lambda mass=1, **more: dict({"type": "Rigidbody2D", "mass": mass}, **more)  # noqa: E731
    kinematic = {"type": "Rigidbody2D", "bodyType": "Kinematic"}
    smoke = particles("smoke", looping=True, duration=1, emissionRate=6, burstCount=0, spreadAngle=20,
                      startSpeed=1.2, startLifetime=2.5, startSize=1.2, endSize=3, startColor="#5A4A48C0",
                      endColor="#3A2A2800", gravityModifier=-0.05)
    lava = particles("fire", burstCount=30, startSpeed=9, spreadAngle=30, startLifetime=1.2, startSize=0.8,
                     endSize=0.2, startColor="#FFD060", endColor="#FF3A1A00", gravityModifier=1)
    out = {
        "Gate": gate_template("Gate", False),
        "Barrier": gate_template("Barrier", True),
        "Signpost": {"name": "Signpost", "components": [GROUP], "children": [
            {"name": "Post", "position": [0, 1.2, 0], "scale": [1, 1.4, 1], "components": [sprite_comp("gate_post", "Decor_Far", 1)]},
            {"name": "Sign", "position": [0, 2.6, 0], "layer": "NonCollision",
             "components": [kinematic, {"type": "BoxCollider2D", "isTrigger": True, "size": [1.2, 1.2]},
                            sprite_comp("signpost", "Decor_Far", 2)]},
            trigger("Trigger", 0, 2, 6, 8, {"type": "StepRotator", "_target": "Signpost/Sign", "dx": 90,
                                             "rotateTime": 0.5, "Once": False})]},
        # The pendulum's angles are read from 0 to 360 without unwrapping, so the swing hangs turned
        # half round (its lantern "above" it, upside down): its swing about 180 never crosses 0. The
        # hinge first drives it down, so that the pendulum's first turn comes at the low end.
        "Lantern": {"name": "Lantern", "components": [GROUP], "children": [
            {"name": "Hook", "position": [0, 7, 0], "components": [{"type": "Rigidbody2D", "bodyType": "Static"}]},
            {"name": "Swing", "position": [0, 7, 0], "rotation": 180, "layer": "NonCollision", "components": [
                dyn(2, gravityScale=1), {"type": "BoxCollider2D", "size": [0.5, 0.5], "offset": [0, 2.2]},
                {"type": "HingeJoint2D", "connectedBody": "Lantern/Hook", "useMotor": True,
                 "motor": {"motorSpeed": -40, "maxMotorTorque": 400}},
                {"type": "Rotator", "dx": 35, "motorSpeed": -40},
                {"type": "RockingTransform", "Body": "Lantern/Swing", "Speed": 30, "Tilt": 20}],
             "children": [{"name": "Chain", "position": [0, 0.8, 0], "rotation": 180,
                           "components": [sprite_comp("chain", "Decor_Far", 1)]},
                          {"name": "Light", "position": [0, 2.2, 0], "rotation": 180,
                           "components": [sprite_comp("lantern", "Decor_Far", 2)]}]}]},
        "Stakes": {"name": "Stakes", "components": [GROUP, {"type": "Rigidbody2D", "bodyType": "Static"},
                                                  {"type": "BoxCollider2D", "size": [1.5, 0.3], "offset": [0, 0.15]},
                                                  {"type": "Damager", "damage": 5}],
                   "children": [{"name": "Picture", "position": [0, 0.3, 0], "components": [sprite_comp("stakes", "Default", 2)]}]},
        "Runes": {"name": "Runes", "components": [GROUP], "children": [
            {"name": "Glyph", "position": [0, 0.1, 0], "components": [
                sprite_comp("runes", "Decor_Far", 3),
                {"type": "MagicCircle", "Target": "Runes/Glyph", "Step": 1, "rotationSpeed": 75}]}]},
        # The movers sit with their trigger on the root, 6 m before the plinth where the car passes,
        # so that a placement can set the crown's goal (it depends on where the plinth stands).
        "Plinth": {"name": "Plinth", "components": [
            GROUP, {"type": "BoxCollider2D", "isTrigger": True, "size": [2, 10], "offset": [-6, 2]},
            {"type": "TransformChanging", "CollideLayers": CAR_MASK, "Target": "Plinth/Platform",
             "FinishPos": [0, 2.4, 0], "_Time": 1.5, "StartSound": "col_stone"},
            {"type": "Appear", "CollideLayers": CAR_MASK, "Target": "Plinth/Gem", "_Time": 4},
            {"type": "Appear1", "CollideLayers": CAR_MASK, "Target": "Plinth/Crown", "FinishPos": [0, 0, 0],
             "_Time": 1.2}],
            "children": [
                {"name": "Platform", "position": [0, -2.2, 0], "layer": "NonCollision", "components": [kinematic],
                 "children": [{"name": "Pillar", "position": [0, -1.2, 0], "components": [sprite_comp("pillar", "Decor_Far", 1)]},
                              {"name": "Top", "position": [0, 0, 0], "components": [sprite_comp("plinth_top", "Decor_Far", 2)]}]},
                {"name": "Flag", "position": [0, -2.2, 0], "components": [{"type": "PositionRecovery", "Obj": "Plinth/Platform"}],
                 "children": [{"name": "Cloth", "position": [0.4, 0.8, 0], "components": [sprite_comp("flag", "Decor_Far", 3)]}]},
                {"name": "Gem", "position": [-0.5, 1.6, 0], "scale": [0.2, 0.2, 1], "components": [sprite_comp("gem", "Decor_Far", 4)]},
                {"name": "Crown", "position": [PLINTH_CROWN[0], PLINTH_CROWN[1], 0], "scale": [0.2, 0.2, 1], "components": [sprite_comp("crown", "Decor_Far", 4)]}]},
        "Bird": None,  # made per location below
        "Volcano": {"name": "Volcano", "components": [GROUP], "children": [
            {"name": "Cone", "position": [0, 0.55, 0], "components": [
                {"type": "Rigidbody2D", "bodyType": "Static"},
                {"type": "PolygonCollider2D", "points": [[-1.8, -0.55], [-0.5, 0.35], [0.5, 0.35], [1.8, -0.55]]},
                sprite_comp("volcano_cone", "Default", 2),
                {"type": "VulcanoBang"}],
             "children": [{"name": "Crater", "position": [0, 0.4, 0], "components": [lava]},
                          {"name": "Smoke", "position": [0, 0.4, 0], "components": [smoke, {"type": "IgnorePauseParticle"}]}]},
            trigger("Trigger", -1, 2, 2, 8, {"type": "Explosion", "ParticleObj": "Volcano/Cone/Crater"})]},
        "Icicle": {"name": "Icicle", "components": [GROUP], "children": [
            {"name": "Spike", "position": [0, 7, 0], "components": [
                {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 1}, {"type": "BoxCollider2D", "size": [0.4, 1.1]},
                sprite_comp("icicle", "Default", 2), {"type": "ResetCollider"}]},
            trigger("Trigger", 2, 2, 2, 10, {"type": "Deblocker_For_Car", "Body": "Icicle/Spike", "DisableLayer": False})]},
        "Rockfall": {"name": "Rockfall", "components": [GROUP], "children": [
            {"name": "Rock", "position": [0, 8, 0], "components": [
                {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2}, {"type": "CircleCollider2D", "radius": 0.42},
                sprite_comp("boulder", "Default", 2), {"type": "ResetCollider"}]},
            trigger("Trigger", 3, 2, 2, 10, {"type": "Freezer", "Body": "Rockfall/Rock", "DisableLayer": False})]},
        "Cage": {"name": "Cage", "components": [GROUP], "children": [
            {"name": "Box", "position": [0, 6.5, 0], "components": [
                {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 3}, {"type": "BoxCollider2D", "size": [0.9, 1.0]},
                sprite_comp("cage", "Default", 2)]},
            trigger("Trigger", 2, 2, 2, 10, {"type": "ElevatorObj", "rb2d": "Cage/Box", "speed": 1, "maxY": 2})]},
        "Floaters": {"name": "Floaters", "components": [GROUP], "children": [
            {"name": "CrateA", "position": [0, 0.46, 0], "components": [
                dyn(0.6), {"type": "BoxCollider2D", "size": [0.9, 0.9]}, sprite_comp("w2_crate1", "Default", 2)]},
            {"name": "CrateB", "position": [1.2, 0.46, 0], "components": [
                dyn(0.6), {"type": "BoxCollider2D", "size": [0.9, 0.9]}, sprite_comp("w5_crate1", "Default", 2)]},
            trigger("TriggerA", -9, 2, 2, 10, {"type": "Deblocker", "timer": 45, "gravity": 1, "Target": "Floaters/CrateA",
                                                "rb2d": "Floaters/CrateA"}),
            trigger("TriggerB", -8, 2, 2, 10, {"type": "Pusher", "timer": 50, "gravity": 1, "Target": "Floaters/CrateB",
                                                "rb2d": "Floaters/CrateB"})]},
        # The float bobs on its slider through the cars: held at the water line by its mooring, a solid
        # float would be a post that a car falling into the pool comes to rest on, its wheels in the water.
        "Buoy": {"name": "Buoy", "components": [GROUP], "children": [
            {"name": "Mooring", "position": [0, 0, 0], "components": [{"type": "Rigidbody2D", "bodyType": "Static"}]},
            {"name": "Float", "position": [0, 0.6, 0], "layer": "NonCollision", "components": [
                dyn(1, gravityScale=0.3), {"type": "BoxCollider2D", "isTrigger": True, "size": [0.6, 0.8]},
                sprite_comp("buoy", "Default", 2),
                {"type": "SliderJoint2D", "connectedBody": "Buoy/Mooring", "autoConfigureConnectedAnchor": False,
                 "connectedAnchor": [0, 0.6], "autoConfigureAngle": False, "angle": 90, "useLimits": True,
                 "limits": {"min": -0.4, "max": 0.4}},
                {"type": "Reverser", "time": 40, "rb2d": "Buoy/Float"}]}]},
        "Rockslide": None,  # made per location below
        # The weed hears a wheel through the trigger around it (its own circle is solid).
        "Tumbleweed": {"name": "Tumbleweed", "components": [GROUP], "children": [
            {"name": "Weed", "position": [0, 0.5, 0], "components": [
                {"type": "CircleCollider2D", "radius": 0.45}, sprite_comp("tumbleweed", "Default", 2),
                {"type": "Pumper", "speed": 150}],
             "children": [{"name": "Reach", "components": [{"type": "CircleCollider2D", "isTrigger": True,
                                                            "radius": 0.6}]}]}]},
        "Ghost": {"name": "Ghost", "components": [GROUP], "children": [
            {"name": "Spirit", "position": [0, 2.2, 0], "components": [
                {"type": "BoxCollider2D", "isTrigger": True, "size": [0.9, 1.1]}, sprite_comp("ghost", "Forward", 2),
                {"type": "DestroyIfCar"}]}]},
        "Wreck": {"name": "Wreck", "components": [GROUP], "children": [
            {"name": "Hulk", "position": [0, 0.55, 0], "components": [
                {"type": "Rigidbody2D", "bodyType": "Static"}, {"type": "BoxCollider2D", "size": [2.0, 0.9]},
                sprite_comp("wreck_0", "Default", 2),
                {"type": "ObjectActor", "Health": 0, "CrashSound": "crash_car1", "explosion": "exp1"},
                {"type": "CarDestroy", "OnlyCarDestroy": True}]}]},
        "Glint": {"name": "Glint", "components": [GROUP], "children": [
            {"name": "Sparkles", "position": [0, 0, 0], "components": [
                {"type": "BoostParticle", "Effect_1": ["Glint/Sparkles/A"], "Effect_2": ["Glint/Sparkles/B"],
                 "Effect_3_1": ["Glint/Sparkles/C"], "Effect_3_2": ["Glint/Sparkles/D"]}],
             "children": [{"name": n, "position": [dx, dy, 0], "components": [sprite_comp("glint", "Forward", 5)]}
                          for n, dx, dy in (("A", 0, 0), ("B", 0.6, 0.4), ("C", -0.6, 0.3), ("D", 0.2, 1.0))]}]},
    }
    for loc, sprite in BIRDS.items():
        out["Bird_%d" % loc] = {"name": "Bird_%d" % loc, "components": [GROUP], "children": [
            {"name": "Flyer", "components": [
                {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.4}, sprite_comp(sprite, "Forward", 3),
                {"type": "BirdScript", "Speed": [-0.05, 0.004, 0], "FallSpeed": [0, -0.12, 0], "FallTime": 2,
                 "Sound": "game_egg"}]}]}
    for loc, kind in HEAVY.items():
        name = "Rockslide_%d" % loc
        stones = [{"name": "Stone%d" % k, "position": [k * 0.95, 6 + 0.9 * (k % 2), 0], "template": kind}
                  for k in range(3)]
        out[name] = {"name": name, "components": [GROUP], "children": [
            # the ledge is drawn only: once awake the stones fall past it onto the track
            {"name": "Ledge", "position": [1, 5.3, 0], "components": [sprite_comp("plinth_top", "Decor_Far", 1)]}] + stones + [
            trigger("Trigger", -2, 2, 2, 10, {"type": "AwakePhysIfCar",
                                              "KinematicObjects": ["%s/Stone%d" % (name, k) for k in range(3)]})]}
        for stone in stones:
            stone["components"] = [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]
    del out["Bird"], out["Rockslide"]
    return out


def layer_mask(*names):
    """The mask of the named physics layers, at the indices the engine gives them
    (engine/core/Layers.cpp, the names core/GameLayers.h uses), so the content follows the table."""
    import re
    with open(os.path.join(generated.ROOT, "engine", "core", "Layers.cpp"), encoding="utf-8") as f:
        fixed = re.search(r"kFixed = \{(.*?)\};", f.read(), re.S)
    if not fixed:
        raise SystemExit("gen_objects: no table of fixed layers in engine/core/Layers.cpp")
    table = {name: index for index, name in enumerate(re.findall(r'"([^"]*)"', fixed.group(1))) if name}
    mask = 0
    for name in names:
        if name not in table:
            raise SystemExit("gen_objects: no physics layer named %r" % name)
        mask |= 1 << table[name]
    return mask


# The plinth rises for the player car only: opponents ride on "EnemyCar".
CAR_MASK = layer_mask("Car")
# Where the plinth's crown sits on it; it grows from a fifth to full size (a level sets its goal).
PLINTH_CROWN = (0.6, 1.6)
# A bird of each location: ibis and gull in white, crows over the ruins, bats by the graves.
BIRDS = {1: "bird", 2: "bird_dark", 3: "bird", 4: "bat", 5: "bird", 6: "bat"}
# The heavy breakables that tumble from a ledge in each location.
HEAVY = {1: "Breakable_1_Bricks", 2: "Breakable_6_LavaRock", 4: "Breakable_4_Tomb", 6: "Breakable_2_Stone"}


# ---------------------------------------------------------------- output

def main():
    out = generated.Output("tools/gen_objects.py")
    sprites_dir = os.path.join(CONTENT, "sprites", COLLECTION)
    templates_dir = os.path.join(CONTENT, "templates")

    pictures = {"coin": coin(), "health": health(), "nitro": nitro(), "rocket_box": rocket_pickup(),
                "fire": fire(), "smoke": smoke(), "flash": flash(), "star": star(), "skull": skull(),
                "glow_line": glow_line(), "spikes": spikes(), "spike_base": spike_base(), "gate_arm": gate_arm(),
                "gate_post": gate_post(), "windmill_blades": windmill_blades(), "windmill_tower": windmill_tower(),
                "burner": burner_grate(), "jetty": jetty()}
    pictures.update(debris_sprites())
    pictures.update({name: draw_picture() for name, draw_picture in KIT_PICTURES.items()})
    for entry in BREAKABLES:
        pictures[entry[2]] = entry[1]()
    for name in sorted(pictures):
        out.put(os.path.join(sprites_dir, name + ".png"), gs.png_bytes(pictures[name]))
    out.put_text(os.path.join(sprites_dir, "collection.json"), json.dumps({"pixelsPerUnit": PPU}, indent=2) + "\n")

    templates = effect_templates()
    for name in POOLED_DEBRIS:
        templates[name] = debris_template(name)
    templates["Coin"] = pickup_template("Coin", "Coin", 5, "coin")
    templates["Health"] = pickup_template("Health", "Health", 25, "health")
    templates["Nitro"] = pickup_template("Nitro", "Nitro", 50, "nitro")
    templates["Rocket"] = pickup_template("Rocket", "Rocket", 5, "rocket_box")
    for name, _, sprite, size, hp, scrap, crash, expl, mass, circle in BREAKABLES:
        templates[name] = breakable(name, sprite, size, hp, scrap, crash, expl, mass, max(size[0], 0.6), circle=circle)
    templates["Spike"] = spike_template()
    templates["SwingGate"] = swing_gate_template()
    templates["Windmill"] = windmill_template()
    templates["Burner"] = burner_template()
    templates["Jetty"] = jetty_template()
    templates["RacePool"] = race_pool_template()
    templates.update(kit_templates())
    for name in sorted(templates):
        out.put_text(os.path.join(templates_dir, name + ".json"), json.dumps(templates[name], indent=1) + "\n")
    return out.finish()


if __name__ == "__main__":
    sys.exit(main())
