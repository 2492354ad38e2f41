#!/usr/bin/python3
"""Lays out and writes the 48 race scenes, "P_B" for pack P (1 .. 6) and base level B (1 .. 8):
bases 1 to 4 are the pack's tracks (levels 1-4 and their second runs 5-8), 5 the boss track
(level 9), 6 to 8 the arenas (levels 10-12). content/tables/LevelData.xml (tools/gen_tables.py)
says which missions each scene serves, so each scene is laid out for all of them:

- a coin level's track holds more coins, on the ground where the car drives, than its target;
- a time level's track is as long as the starter car drives in about ten seconds under the limit;
- a flip level's track has more big jumps than flips asked;
- an arena holds more breakables than its obstacle target on the ground its difficulty keeps, and
  a wide flat field where its opponents land and fight;
- every scene has flat ground under the opponents' drop points (10 m past the start plus the
  level's gap per opponent; 25 m in the tournament).

Difficulty rises with the pack's stage (the order of play, 1, 2, 5, 3, 4, 6): higher hills,
steeper climbs and more hazards. Breakables carry the difficulty tags the race set-up reads:
untagged ones stay in every race, "Objects_Medium" ones are dropped at difficulty 1, and
"Objects_Hard" ones at difficulties 1 and 2.

Every scene holds the main camera with its car follower, the race controller, the effect pool with
its stored copies (the template RacePool), the ground as segments of the location's soil with its
edge strip (flat-bottomed runs, bands, and plank bridges over ravines), the start and finish
markers and a wall past the finish, coins, nitro, rockets and health, the location's breakables
and props (spikes in Egypt, Antarctica, Transylvania, the tournament and the Necropolis, burners in
the ash of Pompeii, windmills on Transylvania's hills, jetties over the tournament coast's water,
and the moving and reacting props of the kit below), water in the valleys of the coast, the
carriers of the tournament (pack 5) and, in "1_1", the tutorial's three triggers (balance, nitro,
rocket). Ground heights are known exactly: a segment's handles sit at a third of its width, so its
x runs linearly with the curve's parameter.

Also written: the carriers' picture (sprites/carrier) and their two flights (animations ShipAnim and
finish).

Nothing is random but seeded generators, so a run writes the same bytes every time. From the
repository root, standard library only:

    /usr/bin/python3 tools/gen_levels.py            # write every scene
    /usr/bin/python3 tools/gen_levels.py --check    # exit 1 when a committed file differs
"""

import json
import math
import os
import random
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import gen_objects  # noqa: E402
import gen_sprites as gs  # noqa: E402
import gen_tables  # noqa: E402
import gen_world  # noqa: E402
import generated  # noqa: E402
import ui_widgets  # noqa: E402

CONTENT = os.path.join(generated.ROOT, "content")
PACKS = range(1, 7)
BASES = range(1, 9)
TOURNAMENT = 5

# The night navy behind the tournament's transparent sky; the other skies are opaque.
BACKGROUND = {1: "#F2D39A", 2: "#E8B888", 3: "#CFE6F5", 4: "#5B5F7A", 5: "#1F2F66", 6: "#5A7A5E"}

# The breakables of each pack that a car at speed smashes (health 20 or less): Egypt's vases and
# urns, the crates and amphorae of Pompeii's stores, Antarctica's barrels and ice, Transylvania's
# coffins, the coast's crates, and the urns, coffins and lamp-oil cans of the Necropolis. The heavy
# ones (bricks, stones, tombstones, lava rocks) only get pushed along and pile up in front of a car.
SIZES = {entry[0]: entry[3] for entry in gen_objects.BREAKABLES}
HEALTH = {entry[0]: entry[4] for entry in gen_objects.BREAKABLES}
KINDS = {1: ["1_Vase", "1_Urn"], 2: ["2_Crate", "1_Vase"], 3: ["3_BarrelBlue", "3_BarrelGreen", "3_BarrelBrown", "3_Ice"],
         4: ["4_Coffin", "4_CoffinDark"], 5: ["5_Crate", "5_CrateRed"], 6: ["1_Urn", "4_CoffinDark", "6_GasCan"]}
BREAKABLES = {pack: ["Breakable_" + k for k in kinds] for pack, kinds in KINDS.items()}
assert all(HEALTH[k] <= 20 for kinds in BREAKABLES.values() for k in kinds)

# Hazards and decorations of each location, placed on flat runs (the gates are props of the kit).
HAZARD = {1: "Spike", 2: "Burner", 3: "Spike", 4: "Spike", 5: "Spike", 6: "Spike"}
DECOR = {4: "Windmill"}

COIN_HEIGHT = 1.1     # above the ground: the car's body passes through it
COIN_STEP = 2.4
START_FLAT = 90       # flat ground past the start for the opponents' drop points
CALM = 0.6            # the first race's climbs and jumps, of the heights the other tracks have


def r3(v):
    return round(v, 3)


# ---------------------------------------------------------------- the ground

class Track:
    """A chain of knots (x, y, slope) with a style per segment, and what stands on it."""

    def __init__(self, pack, base, stage):
        self.pack, self.base, self.stage = pack, base, stage
        self.knots = [(-40.0, 0.0, 0.0)]
        self.styles = []
        self.flats = []      # (x0, x1) level stretches: room for breakables, hazards and pick-ups
        self.gentle = []     # (x0, x1) gentle slopes where the car stays on its wheels: coins
        self.climbs = []     # x where a climb or a jump's ramp starts
        self.jumps = []      # x of each jump's lip
        self.valleys = []    # (x0, x1, bottom y, rim y) of each valley
        self.ravines = []    # ground below the bridges: knots lists
        self.bridges = []
        self.descents = []   # (x0, x1) far sides of hills, sloping down to the right

    @property
    def x(self):
        return self.knots[-1][0]

    @property
    def y(self):
        return self.knots[-1][1]

    def to(self, dx, y, slope=0.0, style="BEZIER"):
        self.knots.append((r3(self.x + dx), r3(y), slope))
        self.styles.append(style)

    def ground(self, x):
        """The height of the ground at x (the bridges' planks included)."""
        for i in range(len(self.knots) - 1):
            (x0, y0, m0), (x1, y1, m1) = self.knots[i], self.knots[i + 1]
            if x0 <= x <= x1:
                w = x1 - x0
                t = (x - x0) / w
                a, b, c, d = y0, y0 + m0 * w / 3, y1 - m1 * w / 3, y1
                u = 1 - t
                return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d
        return self.knots[-1][1]

    # ---- features

    def flat(self, length):
        x0 = self.x
        self.to(length, self.y, 0, "STRAIGHT")
        self.flats.append((x0, self.x))

    def rise(self, length, height):
        """A climb (or, with a negative height, a descent) from flat to flat."""
        if height > 0:
            self.climbs.append(self.x)
        x0 = self.x
        self.to(length, self.y + height, 0)
        if abs(height) / length < 0.3:
            self.gentle.append((x0, self.x))

    def hill(self, length, height):
        x0 = self.x
        self.climbs.append(x0)
        self.to(length / 2, self.y + height, 0)
        self.descents.append((self.x, self.x + length / 2))
        self.to(length / 2, self.y - height, 0)
        if height / length < 0.15:
            self.gentle.append((x0, self.x))

    def jump(self, ramp, height, drop, land, lip=0.55):
        """A ramp up to a lip (of slope `lip`) that throws the car, and a long slope down to land on."""
        self.climbs.append(self.x)
        self.to(ramp, self.y + height, lip)
        self.jumps.append(self.x)
        self.to(land * 0.45, self.y - drop * 0.35, -0.5)
        self.to(land * 0.55, self.y - drop * 0.65, 0)

    def valley(self, width, depth, water, wall=0.3):
        """Down a wall (`wall` of the width), along the bottom and up the other wall."""
        x0, rim = self.x, self.y
        self.to(width * wall, rim - depth, 0)
        self.to(width * (1 - 2 * wall), rim - depth, 0)
        self.to(width * wall, rim, 0)
        self.valleys.append((x0, self.x, rim - depth, rim, water))

    def bridge(self, width, depth):
        x0, y = self.x, self.y
        self.to(width, y, 0, "PIPE")
        self.bridges.append((x0, self.x))
        self.gentle.append((x0 + 2, self.x - 2))
        self.ravines.append([(x0, y, -1.6), (x0 + width / 2, y - depth, 0), (x0 + width, y, 1.6)])


def lay_track(pack, base, stage, length):
    """The ground of a track: a run-up, then features by the track's character until `length`."""
    t = Track(pack, base, stage)
    rng = random.Random("track-%d-%d" % (pack, base))
    grow = 1 + 0.12 * (stage - 1)   # hills, climbs and jumps grow with the stage
    # The first race is a newcomer's, who presses only what its lessons ask while the car drives
    # itself: its climbs stay low enough, its lips flat enough and its valleys' walls long enough
    # that a car left alone never rears onto its tail.
    calm = CALM if (pack, base) == (1, 1) else 1.0
    t.to(30, 0, 0, "STRAIGHT")
    t.flat(START_FLAT - 10)
    water = pack == TOURNAMENT
    # The character of each base: which features it favours.
    menus = {
        1: ["hill", "hill", "jump", "flat", "rise", "valley"],
        2: ["rise", "rise", "valley", "hill", "flat", "jump"],
        3: ["jump", "jump", "hill", "flat", "bridge", "valley"],
        4: ["jump", "hill", "jump", "rise", "valley", "bridge"],
        5: ["hill", "jump", "flat", "valley", "rise", "bridge"],
    }
    menu = menus[base]
    i = 0
    while t.x < length:
        kind = menu[i % len(menu)] if i < len(menu) else rng.choice(menu)
        i += 1
        if kind == "hill":
            t.hill(rng.uniform(34, 48), rng.uniform(3.5, 6.0) * grow * calm)
        elif kind == "rise":
            h = rng.uniform(4, 7) * grow * calm * (1 if t.y < 12 else -1)
            t.rise(rng.uniform(28, 40), h)
            t.flat(rng.uniform(14, 22))
        elif kind == "jump":
            t.jump(rng.uniform(16, 22), rng.uniform(4.0, 5.5) * grow * calm, rng.uniform(6, 9) * grow * calm,
                   rng.uniform(34, 44), 0.55 * calm)
            t.flat(rng.uniform(16, 24))
        elif kind == "valley":
            t.valley(rng.uniform(30, 40), rng.uniform(4, 5.5) * calm, water, 0.3 if calm == 1.0 else 0.42)
            t.flat(rng.uniform(14, 22))
        elif kind == "bridge":
            t.bridge(rng.choice([16, 20]), 12)
            t.flat(rng.uniform(10, 14))
        else:
            t.flat(rng.uniform(24, 34))
        # Keep the ground within the bands' depth.
        if t.y > 30:
            t.rise(40, -10)
        elif t.y < -12:
            t.rise(36, 8)
    t.flat(60)
    return t


def lay_arena(pack, base, stage, length, dips=False):
    """An arena: a long field with low bumps, room for the field to land and fight. With `dips`,
    half the bumps are shallow dips instead: the field bunches in each on the car's tail and the
    climb out of it tips one over the car now and then, to land ahead of its nose."""
    t = Track(pack, base, stage)
    rng = random.Random("arena-%d-%d" % (pack, base))
    t.to(30, 0, 0, "STRAIGHT")
    t.flat(START_FLAT - 10)
    pooled = pack != TOURNAMENT  # the coast's arena has one pool in its middle
    while t.x < length:
        if not pooled and t.x > length / 2:
            t.valley(34, 3.5, True)
            t.flat(12)
            pooled = True
        elif rng.random() < 0.5:
            if dips and rng.random() < 0.5:
                t.valley(rng.uniform(30, 40), rng.uniform(1.0, 1.8), False)
            else:
                t.hill(rng.uniform(30, 40), rng.uniform(1.5, 2.5))
        else:
            t.flat(rng.uniform(30, 45))
    t.flat(60)
    return t


def terrain_objects(t):
    segments = [gen_world.segment_object(i, t.pack, t.knots, t.styles[i]) for i in range(len(t.knots) - 1)]
    for ravine in t.ravines:
        segments += [gen_world.segment_object(i, t.pack, ravine, "BEZIER") for i in range(len(ravine) - 1)]
    return {"name": "Terrain", "children": segments}


# ---------------------------------------------------------------- what stands on it

class Scene:
    def __init__(self, pack, base):
        self.pack, self.base = pack, base
        self.objects = []
        self.counts = {}

    def put(self, name, template, x, y, tag=None, extra=None):
        n = self.counts.get(name, 0)
        self.counts[name] = n + 1
        # Props keep their template's name: their parts refer to each other through it.
        obj = {"name": name if name == template else "%s_%d" % (name, n), "template": template,
               "position": [r3(x), r3(y), 0]}
        if tag:
            obj["tag"] = tag
        if extra:
            obj.update(extra)
        self.objects.append(obj)
        return obj


def coin_row(scene, t, x0, x1, step=COIN_STEP):
    x = x0
    while x <= x1:
        scene.put("PickUp_Coin", "Coin", x, t.ground(x) + COIN_HEIGHT)
        x += step


def difficulty_tag(i):
    """Every third breakable stays in every race, the others are dropped on easier levels."""
    return [None, "Objects_Medium", "Objects_Hard"][i % 3]


def stack(scene, t, x, kinds, rng, height, index):
    """A small pile of breakables on the ground at x, all of one difficulty tag (so that none is
    left hanging when the race drops the others); returns how many."""
    y = t.ground(x)
    tag = difficulty_tag(index)
    for level in range(height):
        kind = rng.choice(kinds)
        w, h = SIZES[kind]
        scene.put("Breakable", kind, x, y + h / 2 + 0.02, tag)
        y += h + 0.02
    return height


def fights(pack, base):
    """Whether the scene's level is won by destroying opponents: the boss track, or an arena whose
    mission is kills or rams (the tracks' kill levels race their field as well)."""
    if base < 5:
        return False
    levels = [level for level in range(9, 13) if gen_tables.base_level(level) == base]
    return any(gen_tables.mission_of(pack, level) in ("Kills", "KillBoss", "Ram") for level in levels)


def furnish(scene, t, arena):
    pack, stage = t.pack, t.stage
    rng = random.Random("things-%d-%d" % (pack, t.base))
    kinds = BREAKABLES[pack]
    finish = t.finish

    # Coins on the ground the car drives: every flat and gentle stretch, past the drop zone.
    for x0, x1 in sorted(t.flats + t.gentle):
        a, b = max(x0 + 3, START_FLAT - 20), min(x1 - 3, finish - 5)
        if b - a > 4:
            coin_row(scene, t, a, min(b, a + 5 * COIN_STEP))
    # A row up each climb's foot, where the car still holds the ground.
    for x in t.climbs:
        if START_FLAT - 20 < x < finish - 20:
            coin_row(scene, t, x - 6, x - 6 + 3 * COIN_STEP)

    # Nitro before the climbs and jumps, rockets and health spread along. Where the level is a fight
    # (the boss, an arena of kills or rams) two flats in three and the gentle hills hold rockets, low
    # enough that a car on the ground drives through them: the kills ask more volleys than a car
    # starts with.
    fight = fights(pack, t.base)
    for i, x in enumerate(t.climbs):
        if x < finish - 20 and i % 2 == 0:
            scene.put("PickUp_Nitro", "Nitro", x - 10, t.ground(x - 10) + COIN_HEIGHT + 0.3)
    for i, (x0, x1) in enumerate(t.flats):
        mid = (x0 + x1) / 2
        if START_FLAT - 30 < mid < finish - 10:
            kind = ["Rocket", "Rocket", "Health"][i % 3] if fight else ["Rocket", "Health"][i % 2]
            scene.put("PickUp_" + kind, kind, mid, t.ground(mid) + COIN_HEIGHT + (0.3 if fight else 1.6))
    if fight:
        # And one on the crest of every gentle hill, past its coins.
        for x0, x1 in t.gentle:
            mid = (x0 + x1) / 2
            if START_FLAT - 30 < mid < finish - 10:
                scene.put("PickUp_Rocket", "Rocket", mid, t.ground(mid) + COIN_HEIGHT + 0.3)

    # Hazards on some flats (more with the stage), breakables on the others; arenas are all
    # breakables, three piles a flat.
    hazard = HAZARD[pack]
    count = 0 if arena else min(len(t.flats) // 3, stage - 1 + (1 if pack in (1, 3) else 0))
    piles = 0
    usable = [f for f in t.flats if f[1] - f[0] >= 14 and f[0] >= START_FLAT - 30 and f[1] <= finish - 10]
    long_ones = [f for f in usable if f[1] - f[0] >= 19]
    # The hazards go on long flats spread over the track.
    count = min(count, len(long_ones))
    hazards = {long_ones[(k * len(long_ones)) // count] for k in range(count)} if count else set()
    kit_flats, air = ({}, []) if arena else kit_of(t, [f for f in long_ones if f not in hazards])
    for x0, x1 in usable:
        if (x0, x1) in hazards:
            x = x0 + 15.5  # past where a jump before it lands, its trigger on the same level ground
            y = t.ground(x)
            if hazard == "Spike":
                scene.put("Spike", "Spike", x, y - 0.1)
            else:
                scene.put("Burner", "Burner", x, y - 0.76)
            continue
        if (x0, x1) in kit_flats:
            kind = kit_flats[(x0, x1)]
            place_kit(scene, t, kind, gate_spot(t, (x0, x1)) if kind in GATES else (x0 + x1) / 2)
            continue
        a = x0 + 8  # past where a jump before it lands
        per = 4 if arena else 1
        for k in range(per):
            x = a + (x1 - a) * (k + 1) / (per + 1)
            stack(scene, t, x, kinds, rng, 2 + (stage >= 4) if arena else 1 + (stage >= 3), piles)
            piles += 1

    if pack in DECOR:
        for x0, x1 in t.flats[1::3]:
            if x1 < finish:
                scene.put("Windmill", DECOR[pack], (x0 + x1) / 2 - 3, t.ground((x0 + x1) / 2 - 3) + 4, extra=None)
    for x0, x1, bottom, rim, water in t.valleys:
        if water:
            scene.put("Jetty", "Jetty", x0 + 3, rim - 0.5)
    if not arena:
        place_air_kit(scene, t, air)
        heavy_on_descents(scene, t)


def water_objects(t):
    out = []
    for i, (x0, x1, bottom, rim, water) in enumerate(t.valleys):
        if not water:
            continue
        width = x1 - x0
        out.append({"name": "Pool_%d" % i, "layer": "Water", "position": [r3((x0 + x1) / 2), r3(rim - 1), 0],
                    "components": [{"type": "Water", "_Left": r3(-width / 2), "_Width": r3(width), "_Top": 0,
                                    "_Bottom": r3(bottom - rim + 0.5), "Detalization": 3, "Frequency": 2,
                                    "splash": "Splash", "watermesh": "WaterMesh", "mat": {"color": "#E4FAFF"}}]})
    return out


def tutorial_triggers(t):
    """The tutorial's steps: balance on the run-up, nitro before the first climb, rockets after it."""
    climb = next(x for x in t.climbs if x > START_FLAT - 10)
    steps = [("balance", 40), ("nitro", climb - 6), ("rocket", climb + 60)]
    out = []
    for kind, x in steps:
        out.append({"name": "TutorialTrigger_" + kind, "position": [r3(x), r3(t.ground(x) + 2), 0],
                    "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [2, 12]},
                                   {"type": "TutorialTrigger", "typeTutorialTriger": kind}]})
    return out


def carriers(t):
    start = {"name": "StartCarrier", "position": [0, 6, 0],
             "components": [{"type": "ShipAnimation", "isStart": True},
                            {"type": "Animation", "clip": "ShipAnim", "clips": ["ShipAnim", "finish"],
                             "playAutomatically": False}],
             "children": [{"name": "Ship", "position": [0, 0, 0],
                           "components": [{"type": "CollectionSprite", "collection": "carrier", "sprite": "carrier",
                                           "sortingLayer": "Forward", "sortingOrder": 20}]}]}
    x = t.finish + 8
    finish = {"name": "FinishCarrier", "position": [r3(x), r3(t.ground(x) + 6), 0],
              "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [6, 30], "offset": [0, -6]},
                             {"type": "ShipAnimation", "isStart": False, "spawnloc": "FinishCarrier/Ship/Hook"},
                             {"type": "Animation", "clip": "finish", "clips": ["ShipAnim", "finish"],
                              "playAutomatically": False}],
              "children": [{"name": "Ship", "position": [0, 0, 0],
                            "components": [{"type": "CollectionSprite", "collection": "carrier",
                                            "sprite": "carrier", "sortingLayer": "Forward", "sortingOrder": 20}],
                            "children": [{"name": "Hook", "position": [0, -1.65, 0]}]}]}
    return [start, finish]



# ---------------------------------------------------------------- the kit of props

# The props of each location in the order a player meets them: the first ones from the pack's
# first tracks, the harder ones (hazards that hurt, fall or block) on its later tracks and in later
# packs. The gates and the rockslides take a long flat of their own (a gate needs 15 m of it before
# it); a rockslide with no flat left for it stands on a hill's far side that the heavy breakables
# leave free (Transylvania's and the Necropolis' tracks hold few flats past their spikes, too few
# for a gate). The others stand on a flat beside its breakables, or hang or fly over the track.
# Heavy breakables lie on descents where a car pushes them down the slope, jumps them or breaks
# them with a rocket (HEAVY).
KIT = {
    1: ["Glint", "Gate", "Plinth", "Bird_1", "Signpost", "Tumbleweed", "Rockslide_1"],
    2: ["Glint", "Volcano", "Bird_2", "Barrier", "Floaters", "Rockfall", "Wreck", "Rockslide_2"],
    3: ["Glint", "Icicle", "Bird_3", "Signpost", "Floaters", "Cage", "Tumbleweed"],
    4: ["Glint", "Lantern", "Bird_4", "Ghost", "Cage", "Stakes", "Rockslide_4"],
    5: ["Glint", "Buoy", "Bird_5", "Barrier", "Plinth", "Floaters"],
    6: ["Glint", "Runes", "Lantern", "Bird_6", "Ghost", "Plinth", "Wreck", "Stakes", "Rockslide_6"],
}
GROUND_KIT = {"Gate", "Barrier", "Rockslide_1", "Rockslide_2", "Rockslide_4", "Rockslide_6"}
GATES = {"Gate", "Barrier"}
GATE_AT = 15.5        # a gate's post from its flat's start at least: its trigger, 14 m before it, on the flat too
# A raised gate arm stands from 3.3 to about 6.2 m over the ground: a car flying over the post lower
# than this passes under it or knocks against it and drops, one higher could come down on it and
# hang there, its wheels in the air.
GATE_CLEARANCE = 3.0
TOP_SPEED = 33.0      # m/s, a car at full nitro
HEAVY = {pack: ["Breakable_" + k for k in kinds] for pack, kinds in
         {1: ["1_Bricks"], 2: ["2_Stone", "6_LavaRock"], 4: ["4_Tomb"], 6: ["4_Tomb", "2_Stone"]}.items()}


def kit_of(t, flats):
    """Which kit props a track holds, and where the ground ones go: {flat: name} and the others
    (the air ones, and the rockslides that found no flat, for a hill's far side).
    More with the stage and with the track's place in the pack; the pack's list is dealt out over
    its five tracks so that each track takes the next ones."""
    kinds = KIT[t.pack]
    if (t.pack, t.base) == (1, 1):
        return {}, ["Glint"]  # the tutorial keeps to its lessons
    count = min(len(kinds), 2 + t.stage // 2 + (t.base >= 3))
    start = ((t.base - 1) * count) % len(kinds)
    chosen = [kinds[(start + i) % len(kinds)] for i in range(count)]
    air = [k for k in chosen if k not in GROUND_KIT]
    # Three flats at least keep their breakables, one pile of each difficulty tag.
    ground = [k for k in chosen if k in GROUND_KIT]
    ground, left = ground[:max(0, len(flats) - 3)], ground[max(0, len(flats) - 3):]
    air += [k for k in left if k.startswith("Rockslide")]
    # The ground props on flats spread over the track, gates on those long enough for their trigger.
    spread = [flats[(k * len(flats)) // len(ground)] for k in range(len(ground))] if ground and flats else []
    placed = {}
    for flat, kind in zip(sorted(set(spread)), ground):
        placed[flat] = kind
    # A gate stands only where the cars come along on the ground: moved to the nearest flat where no
    # car flies over its post, or left out when the track has none to spare.
    for flat, kind in sorted(placed.items()):
        if kind in GATES and gate_spot(t, flat) is None:
            del placed[flat]
            free = [f for f in flats if f not in placed and gate_spot(t, f) is not None]
            if free:
                placed[min(free, key=lambda f: abs(f[0] - flat[0]))] = kind
    return placed, air


def gate_spot(t, flat):
    """Where on a flat a gate's post stands: the first metre from GATE_AT on, short of the flat's
    last 3 m, that no car flies over higher than GATE_CLEARANCE; None where there is none."""
    x0, x1 = flat
    for k in range(int(x1 - 3 - x0 - GATE_AT) + 1):
        if flight_over(t, x0 + GATE_AT + k) <= GATE_CLEARANCE:
            return x0 + GATE_AT + k
    return None


def flight_over(t, x, reach=100.0):
    """How high over the ground a car can fly past the 3 m before x (a gate's arm): the highest of
    the free arcs thrown at top speed along the ground from any point up to `reach` before, each an
    arc that stays over the ground until it gets there."""
    g = 9.81
    highest = 0.0
    for i in range(int(reach * 2)):
        s = x - reach + i * 0.5
        y0 = t.ground(s)
        angle = math.atan2(t.ground(s + 0.25) - t.ground(s - 0.25), 0.5)
        vx, vy = TOP_SPEED * math.cos(angle), TOP_SPEED * math.sin(angle)

        def arc(u):
            time = (u - s) / vx
            return y0 + vy * time - g * time * time / 2

        u = s + 0.5
        while u < x - 3 and arc(u) >= t.ground(u) - 0.05:
            u += 0.5
        if u < x - 3:
            continue  # it comes down before the arm
        highest = max(highest, max(arc(v) - t.ground(v) for v in (x - 3, x - 1.5, x)))
    return highest


def place_kit(scene, t, kind, x):
    """A kit prop on the ground at x. A plinth's crown grows to full size: its goal scale is its
    start position plus FinishPos, so FinishPos is full size less where the crown stands."""
    x, y = r3(x), r3(t.ground(x))
    extra = None
    if kind == "Plinth":
        cx, cy = x + gen_objects.PLINTH_CROWN[0], y + gen_objects.PLINTH_CROWN[1]
        extra = {"components": [{"type": "Appear1", "FinishPos": [r3(1 - cx), r3(1 - cy), 1]}]}
    scene.put(kind, kind, x, y, extra=extra)


def place_air_kit(scene, t, kinds):
    """Birds over a climb (a car flying off its top meets them), lanterns, ghosts and falling things
    over flats, the glint at the start, buoys in the tournament's pools, rockslides high on a far
    side of a hill."""
    climbs = [x for x in t.climbs if START_FLAT < x < t.finish - 40]
    flats = [(a, b) for a, b in t.flats if b - a >= 12 and START_FLAT - 20 < a and b < t.finish - 10]
    spots = [max(a + 8, a + (b - a) * 0.3) for a, b in flats] + [a + (b - a) * 0.8 for a, b in flats]
    for kind in kinds:
        if kind == "Glint":
            scene.put(kind, kind, 6, t.ground(6) + 2.5)
        elif kind.startswith("Bird"):
            # Half way up the view over the climb's top (the camera centres on the car, 10 m to
            # the view's top edge), where a car flying off it meets them and a player sees them go.
            for x in climbs[1::2][:3]:
                scene.put(kind, kind, x + 26, t.ground(x + 26) + 5.5)
        elif kind.startswith("Rockslide"):
            # On the first descent of those heavy_on_descents leaves free, where its stones roll on
            # down the slope behind the car.
            free = [d for i, d in enumerate(t.descents) if i % 2 == 1 and START_FLAT < d[0] < t.finish - 30]
            if free:
                x0, x1 = free[0]
                place_kit(scene, t, kind, x0 + (x1 - x0) * 0.3)
        elif kind == "Buoy":
            for x0, x1, bottom, rim, water in t.valleys:
                if water:
                    scene.put(kind, kind, (x0 + x1) / 2, rim - 1.3)
        elif spots:
            # Each on a flat of its own while there are flats enough, spread from the middle out.
            x = spots.pop(len(spots) // 2 if len(spots) > len(flats) else 0)
            place_kit(scene, t, kind, x)


def heavy_on_descents(scene, t):
    """From the third stage on, a heavy breakable lies two thirds down some hills' far sides."""
    if t.pack not in HEAVY or t.stage < 3:
        return
    kinds = HEAVY[t.pack]
    for i, (x0, x1) in enumerate(t.descents):
        if i % 2 == 0 and START_FLAT < x0 < t.finish - 30:
            x = x0 + (x1 - x0) * 0.66
            kind = kinds[i // 2 % len(kinds)]
            scene.put("Breakable", kind, x, t.ground(x) + SIZES[kind][1] / 2 + 0.05)


# ---------------------------------------------------------------- the scenes

# Track lengths (m from the start to the finish), tuned on the race-all-levels run: a time track
# is what the starter car drives in about ten seconds under its limit; a boss track (base 5) gives
# the fight about a minute, for a player car passes the slower boss early and then mostly meets it
# again only as the boss is carried up behind it (a boss left with a few points at the finish on
# some draws of the opponents at 760 to 840 m).
LENGTH = {
    (1, 1): 560, (1, 2): 620, (1, 3): 600, (1, 4): 1300, (1, 5): 1060,
    (2, 1): 1315, (2, 2): 640, (2, 3): 620, (2, 4): 660, (2, 5): 1080,
    (3, 1): 640, (3, 2): 1075, (3, 3): 660, (3, 4): 680, (3, 5): 1100,
    (4, 1): 660, (4, 2): 680, (4, 3): 1010, (4, 4): 700, (4, 5): 1120,
    (5, 1): 620, (5, 2): 1335, (5, 3): 640, (5, 4): 660, (5, 5): 1080,
    (6, 1): 680, (6, 2): 700, (6, 3): 680, (6, 4): 925, (6, 5): 1140,
}
ARENA_LENGTH = 420
# A ram arena is longer: a ram kill wants a worn opponent ahead of the car's nose, which a fight
# gets now and then, so the field is given the time for it.
RAM_ARENA_LENGTH = 1000
# The ram arenas raced with the starter car and no ram part, whose blow finishes only an opponent
# worn low: their ground has dips, where the field gets ahead of the nose more often.
RAM_DIP_PACKS = (1, 2)


def ram_arena(pack, base):
    """Whether the scene is the arena of a ram level."""
    return any(gen_tables.base_level(level) == base and gen_tables.mission_of(pack, level) == "Ram"
               for level in range(10, 13))


def scene_of(pack, base):
    stage = gen_tables.STAGE[pack]
    arena = base >= 6
    if arena:
        ram = ram_arena(pack, base)
        t = lay_arena(pack, base, stage, RAM_ARENA_LENGTH if ram else ARENA_LENGTH, ram and pack in RAM_DIP_PACKS)
    else:
        t = lay_track(pack, base, stage, LENGTH[(pack, base)])
    t.finish = t.x - 50
    finish = t.finish
    scene = Scene(pack, base)
    furnish(scene, t, arena)
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -10],
         "components": [{"type": "Camera", "orthographicSize": 10, "backgroundColor": BACKGROUND[pack]},
                        {"type": "CarFollow"}]},
        {"name": "RaceManager", "components": [{"type": "RaceManager"}]},
        {"name": "EffectsPool", "template": "RacePool"},
        terrain_objects(t),
        {"name": "Start", "tag": "Start", "position": [0, 0, 0]},
        {"name": "Finish", "tag": "Finish", "position": [r3(finish), r3(t.ground(finish)), 0]},
        {"name": "_endWall", "layer": "Ground", "position": [r3(t.x - 2), r3(t.y + 25), 0],
         "components": [{"type": "BoxCollider2D", "size": [2, 50]}]},
    ]
    objects += water_objects(t)
    if (pack, base) == (1, 1):
        objects += tutorial_triggers(t)
    if pack == TOURNAMENT:
        objects += carriers(t)
    objects += scene.objects
    # the race offers videos (the revive, the booster, the result's bonus, the tournament's restart)
    objects.append(ui_widgets.loader_canvas())
    return {"objects": objects}, t


def carrier_picture():
    """The tournament's carrier: a stubby airship with a hook under its gondola."""
    c = gs.Canvas(420, 220)
    ink = gs.INK
    body = gs.ellipse(210, 80, 180, 62)
    gs.draw(c, gs.offset(body, 0, 0, 5), ink)
    gs.draw(c, body, lambda x, y: gs.mixc(gs.hexc("e8eef7"), gs.hexc("8c9bb8"), (y - 18) / 124.0))
    for k in range(-2, 3):
        gs.draw(c, gs.rbox(210 + k * 60, 80, 3, 58, 2), gs.hexc("6b7a99", 0.35))
    gs.draw(c, gs.ellipse(170, 58, 90, 18), gs.hexc("ffffff", 0.45), soft=4)
    fin = gs.polygon([(30, 80), (0, 30), (10, 80), (0, 130)])
    gs.draw(c, gs.offset(fin, 0, 0, 4), ink)
    gs.draw(c, fin, gs.hexc("d94f3a"))
    gondola = gs.rbox(210, 153, 60, 17, 6)
    gs.draw(c, gs.offset(gondola, 0, 0, 4), ink)
    gs.draw(c, gondola, gs.hexc("ffd23c"))
    for k in range(4):
        gs.draw(c, gs.rbox(169 + k * 27, 151, 9, 7, 2), gs.hexc("2f4f86"))
    gs.draw(c, gs.rbox(210, 187, 3, 17, 1), ink)
    gs.draw(c, gs.ring(210, 208, 9, 4), ink)
    return c


def animations():
    """The start flight (in from the left, over the start, the drop) and the finish pick-up (up and
    away to the right)."""
    ship = {"length": 2.5, "curves": [
        {"path": "Ship", "property": "position", "ease": "EaseOut",
         "keys": [{"time": 0, "value": [-40, 6, 0]}, {"time": 2.0, "value": [0, 0, 0]}, {"time": 2.5, "value": [0, 0, 0]}]}]}
    finish = {"length": 2.0, "curves": [
        {"path": "Ship", "property": "position", "ease": "EaseIn",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2.0, "value": [40, 14, 0]}]}]}
    return {"ShipAnim": ship, "finish": finish}


def main(argv):
    out = generated.Output("tools/gen_levels.py", argv)
    for pack in PACKS:
        for base in BASES:
            scene, _ = scene_of(pack, base)
            out.put_text(os.path.join(CONTENT, "scenes", "%d_%d.json" % (pack, base)), json.dumps(scene, indent=1) + "\n")
    out.put(os.path.join(CONTENT, "sprites", "carrier", "carrier.png"), gs.png_bytes(carrier_picture()))
    out.put_text(os.path.join(CONTENT, "sprites", "carrier", "collection.json"),
                 json.dumps({"pixelsPerUnit": 60}, indent=2) + "\n")
    for name, clip in animations().items():
        out.put_text(os.path.join(CONTENT, "animations", name + ".json"), json.dumps(clip, indent=2) + "\n")
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
