#!/usr/bin/python3
"""The game's data tables and settings assets, written from the rules below.

Regenerate (from the repository root, standard library only, same output every run):

    /usr/bin/python3 tools/gen_tables.py          # rewrite the files
    /usr/bin/python3 tools/gen_tables.py --check  # exit 1 when a committed file differs

It writes content/tables/*.xml (in the XML serializer's form) and content/settings/*.json. The
output is committed; change the numbers here, never in the written files.

Order of play
-------------
Packs open in the order 1, 2, 3, 4, 6 (level 9 of a pack opens the next one, pack 4's opens 6), and
the tournament, pack 5, opens after level 3 of pack 2. A pack's "stage" is its place in that order:
pack 1 -> 1, 2 -> 2, 5 -> 3, 3 -> 4, 4 -> 5, 6 -> 6. Everything that should grow as the player
goes on (rewards, targets, opponents, level objects) grows with the stage, so the tournament sits
between packs 2 and 3, where a player meets it.

Levels of a pack
----------------
- Levels 1 to 4 are the first runs of the pack's tracks 1 to 4 (base levels 1 to 4).
- Levels 5 to 8 run the same four tracks again, harder, always with the missions Place, Coins,
  Kills and Flips: a challenge race loads track s while it reads level s + 4 (wins on track 1,
  coins on 2, kills on 3, flips on 4), so those levels must carry the matching missions.
- Level 9 is the boss level, on its own track (base level 5): the boss ("B") with escorts; the
  mission KillBoss counts every kill, so its target is the whole field, the boss included.
- Levels 10 to 12 are the arenas (base levels 6, 7 and 8): more opponents packed closer, missions
  that fight rather than race.
- Level 1 of pack 1 is the tutorial race on the scene "1_1": one slow opponent, a small coin target.
So each pack has eight race scenes, "P_1" to "P_8".

Missions and targets (s = stage, L = level)
-------------------------------------------
- Coins: 8 + 8s + 2(L - 1) coins; a track of that level must hold more coins than that.
- Flips: 1 + (s + 1) // 2 flips, one more on the second runs.
- Kills: up to the field: 1, +1 from stage 3, +1 on second runs; arenas ask for all opponents
  but one before stage 3, all of them after, and field two spares besides (below).
- Time: 90 - 3s - 2(L - 1) seconds; a track must be drivable in about ten seconds less.
- Place: finish 3rd or better in stages 1-2, 2nd in 3-4, 1st later; second runs one place
  tighter; the tournament, a race series, asks 2nd on first runs and 1st otherwise.
- KillBoss: the whole field. Ram: 1 ram kill. Every other contact of the ram is a blow of
  (1 + the owned ram parts' factors) x the car's speed x its ram strength / 10. The strengths
  (12 to 20 by car, START below) make ramming a weapon: a blow at race speed takes a third to a
  half of an opponent's health with no ram part, most or all of it with all four.
- Obstacles: 6 + 3s broken obstacles; arena scenes must hold that many breakable objects.
- Demolisher is a mission the reward computation never judges won, so its level can be won only
  by first place and its star never: it is used once, on the very last level (pack 6, level 12),
  where it keeps no other level's star out of reach.
Counts rise, time limits and places tighten with the stage.

Rewards
-------
The mission reward is paid once per level: (60 + 30s) * (1 + (L - 1) / 12), rounded to 5 coins;
2.5 times that on the boss level, 1.5 times on an arena. Level 4 of pack 2 (stage 2, Coins, target
30) pays 150, beside its first-place coins of 192 (60P + 9LP). Over the game the missions pay about
22,500 coins and first places about 30,000, on top of the coins on the tracks and the bounties.

Opponents
---------
Entries are model, "_", strength digit d (the opponent gets level d - 1): "2_3". Models 1 to 3
are the pack's ordinary opponents, B its boss. The field is listed weakest first, so the cars that
start furthest ahead are the strongest: the leading third of the field gets d = 1 in stages 1-2,
2 in 3-4 and 3 later, one more on second runs and in arenas (at most 3), and the others one less
(at least 1); a boss is one stronger than its escorts (at most 3). Field size: 2 (3 from stage 3) on first
runs, 3 (4 from stage 4) on second runs, 4 (5 from stage 4) in arenas (an arena of kills or rams
adds two spares dropped nearest the start, of the lower strength before stage 5 and of the top one
from then on, so that those arenas are not listed weakest first), the boss with 1 escort
(2 from stage 4); the tournament fields 4 cars on first runs and 5 otherwise. Spacing
(enemies_delta): 8 units, 6 in arenas, 12 behind a boss, 10 in the tournament but for its arena of
rams (6).

Level objects (difficulty): 1 keeps only the easy objects, 2 adds the medium ones, 0 keeps all.
First runs: 1 in stages 1-2, 2 in 3-4, 0 later; second runs one step denser; bosses and arenas 2
before stage 3, 0 after.

Cars
----
0 "Monstro" is the starter; 1 "Predator" is bought for coins after pack 2's boss; 2 "Alien" and
3 "Dragon" come owned and fully built (the game fits them at level 6 and applies no upgrades to
them in a race), so their upgrade tables repeat their start values, and what the car selection
shows is what they drive with; 4 "Defender" is the tournament car, lent at level 4 or more until
the tournament boss is beaten.

For the upgradable cars 0, 1 and 4 every value climbs in even steps from the start value (level 0)
to a top value (level 6), so every level is better than the one below it, and the steps are large
enough that each level also raises the figures the car selection shows (speed / 100, health / 20,
nitro - 90, damage x rockets / 10). Each later car starts and ends higher than the one before it
(1 over 0, 4 over 1), so it is better at every level. Rockets: a volley fires 1 rocket up to
level 2, 2 up to level 5, 3 at level 6, and each level adds 10 damage per rocket. Cars 2 and 3
sit about where car 0 is at level 3: good starting alternatives that a well upgraded Monstro
outgrows.

Prices: level k of an upgrade costs base * kind * 1.6 ** (k - 1), rounded to 50 coins (entry 0 is
the level the car comes with and costs nothing); the base is 250 for car 0, 400 for car 1, 350
for cars 2 and 3 (never charged: they are at the top already), 550 for car 4. Engines cost most,
absorbers least. Rams add 0.2, 0.3, 0.4 and 0.6 to the ram damage factor and cost more the more
they add; decals and colours are looks only.

Settings assets
---------------
- PriceConfigSettings: a race costs 5 fuel of a 50-fuel barrel, one unit refills every 3 minutes
  (a full barrel in 2.5 hours, 10 races); fuel packs of 10/25/50/100 cost 150/350/650/1200 coins,
  cheaper per unit the bigger the pack; the daily bonus pays 100, 150, 250, 400 and 600 coins over
  a five-day streak and first comes 10 minutes into the first run; a free wheel spin every 6
  hours, a video spin every hour, a wheel discount lasts a day; the result window's video adds
  50 % of the race's coins, once per 5 minutes; the first social login pays 1000 coins.
- ConfigForMap: three fuel videos (10 fuel each, two races) and three coin videos (100 coins
  times the player's progress step) before a 30-minute lock.
- ChallengesConfig: daily targets of 4 flips, 5 kills, 60 coins or 2 wins, growing by a quarter
  per location step; weekly ones 4 and monthly ones 10 times as large in the first location;
  daily rewards of 300 coins, 10 fuel or 1 spin, weekly 2000 and monthly 10000 coins there.
- ConfigSettings: the developer server on this machine and its account name; the password is
  never shipped (the developer sets it in "dev-account.json" in the data folder or in
  GRAVELRUSH_DEV_PASSWORD), and the tables come from the content, not from cached copies.
"""

import json
import math
import os
import struct
import sys

import generated

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLES = os.path.join(ROOT, "content", "tables")
SETTINGS = os.path.join(ROOT, "content", "settings")

# ---------------------------------------------------------------------------------------------
# The XML serializer's form: declaration, root element with the two schema namespaces, two blanks
# of indentation per level, empty elements as "<x />", floats in their shortest form.


class F(float):
    """A value of a float (32-bit) field."""


def float_text(value):
    """The shortest text that reads back as the same 32-bit float, as the engine writes it."""
    single = struct.unpack("f", struct.pack("f", value))[0]
    for precision in range(1, 10):
        candidate = "%.*g" % (precision, single)
        if struct.unpack("f", struct.pack("f", float(candidate)))[0] == single:
            break
    mantissa, _, exponent = ("%.*e" % (precision - 1, single)).partition("e")
    digits = mantissa.replace(".", "").replace("-", "").rstrip("0") or "0"
    exp = int(exponent)
    sign = "-" if single < 0 else ""
    # Fixed form.
    if exp >= 0:
        whole = digits[: exp + 1].ljust(exp + 1, "0")
        frac = digits[exp + 1:]
        fixed = whole + ("." + frac if frac else "")
    else:
        fixed = "0." + "0" * (-exp - 1) + digits
    # Scientific form, exponent with at least two digits.
    sci = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    sci += "E" + ("-" if exp < 0 else "+") + "%02d" % abs(exp)
    return sign + (fixed if len(fixed) <= len(sci) else sci)


def scalar_text(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, F):
        return float_text(value)
    if isinstance(value, int):
        return str(value)
    text = str(value)
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class Array:
    """An array field: one item element per entry, named after the item type."""

    def __init__(self, item, values):
        self.item = item
        self.values = values


def write_element(out, depth, name, value, root=False):
    pad = "  " * depth
    attributes = (' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"'
                  ' xmlns:xsd="http://www.w3.org/2001/XMLSchema"') if root else ""
    if isinstance(value, Array):
        children = [(value.item, entry) for entry in value.values]
    elif isinstance(value, list):
        children = value
    else:
        text = scalar_text(value)
        out.append("%s<%s%s />" % (pad, name, attributes) if text == "" else
                   "%s<%s%s>%s</%s>" % (pad, name, attributes, text, name))
        return
    if not children:
        out.append("%s<%s%s />" % (pad, name, attributes))
        return
    out.append("%s<%s%s>" % (pad, name, attributes))
    for child_name, child in children:
        write_element(out, depth + 1, child_name, child)
    out.append("%s</%s>" % (pad, name))


def xml_document(root_name, fields):
    out = ['<?xml version="1.0" encoding="utf-8"?>']
    write_element(out, 0, root_name, fields, root=True)
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------------------------
# Levels

STAGE = {1: 1, 2: 2, 5: 3, 3: 4, 4: 5, 6: 6}
TOURNAMENT = 5
BOSS_LEVEL = 9

MISSIONS = {
    1: ["Coins", "Place", "Flips", "Time"],
    2: ["Time", "Kills", "Flips", "Coins"],
    3: ["Flips", "Time", "Coins", "Kills"],
    4: ["Kills", "Coins", "Time", "Flips"],
    5: ["Place", "Time", "Place", "Coins"],
    6: ["Coins", "Flips", "Kills", "Time"],
}
SECOND_RUNS = ["Place", "Coins", "Kills", "Flips"]  # levels 5 to 8, one per challenge kind
ARENAS = {
    1: ["Kills", "Ram", "Obstacles"],
    2: ["Ram", "Obstacles", "Kills"],
    3: ["Obstacles", "Kills", "Ram"],
    4: ["Ram", "Kills", "Obstacles"],
    5: ["Place", "Kills", "Ram"],
    6: ["Obstacles", "Ram", "Demolisher"],
}


def round_to(value, step):
    return int(math.floor(value / step + 0.5) * step)


def level_kind(level):
    if level <= 4:
        return "first"
    if level <= 8:
        return "second"
    if level == BOSS_LEVEL:
        return "boss"
    return "arena"


def mission_of(pack, level):
    kind = level_kind(level)
    if kind == "first":
        return MISSIONS[pack][level - 1]
    if kind == "second":
        return SECOND_RUNS[level - 5]
    if kind == "boss":
        return "KillBoss"
    return ARENAS[pack][level - 10]


def base_level(level):
    kind = level_kind(level)
    if kind == "first":
        return level
    if kind == "second":
        return level - 4
    if kind == "boss":
        return 5
    return level - 4  # arenas 10, 11, 12 on scenes 6, 7, 8


def difficulty_of(stage, level):
    kind = level_kind(level)
    if kind in ("boss", "arena"):
        density = 1 if stage < 3 else 2
    else:
        density = (0 if stage <= 2 else 1 if stage <= 4 else 2) + (1 if kind == "second" else 0)
    return {0: 1, 1: 2, 2: 0}[min(density, 2)]


def field_of(pack, stage, level):
    """The opponent entries, weakest first."""
    kind = level_kind(level)
    strength = 1 if stage <= 2 else 2 if stage <= 4 else 3
    if pack == 1 and level == 1:
        return ["1_1"]
    if kind == "boss":
        escorts = 1 + (1 if stage >= 4 else 0)
        return ["%d_%d" % (1 + i % 3, strength) for i in range(escorts)] + ["B_%d" % min(strength + 1, 3)]
    if pack == TOURNAMENT:
        count = 4 if kind == "first" else 5
    elif kind == "first":
        count = 2 + (1 if stage >= 3 else 0)
    elif kind == "second":
        count = 3 + (1 if stage >= 4 else 0)
    else:
        count = 4 + (1 if stage >= 4 else 0)
    top = min(strength + (0 if kind == "first" else 1), 3)
    entries = []
    for i in range(count):
        # The last third of the field (those starting furthest ahead) get the top strength.
        digit = top if i >= count - max(1, count // 3) else max(top - 1, 1)
        entries.append("%d_%d" % (1 + (level - 1 + i) % 3, digit))
    return entries


def spares_of(pack, stage, level, mission):
    """Two opponents beyond the count an arena of kills asks for: a fast car leaves most of the field
    behind it at the drop, and a rocket sent back rarely finds its mark. An arena of rams fields them
    too: the field comes on from behind and runs into the car's tail, and only one thrown over the
    car lands ahead of its ram, so the more that come on together the likelier that is."""
    if level_kind(level) != "arena" or mission not in ("Kills", "Ram"):
        return []
    strength = 1 if stage <= 2 else 2 if stage <= 4 else 3
    return ["%d_%d" % (1 + (level + i) % 3, strength) for i in range(2)]


def target_of(pack, stage, level, mission, field):
    second = level_kind(level) == "second"
    if mission == "Coins":
        return 10 if (pack, level) == (1, 1) else 8 + 8 * stage + 2 * (level - 1)
    if mission == "Flips":
        return 1 + (stage + 1) // 2 + (1 if second else 0)
    if mission == "Kills":
        if level_kind(level) == "arena":
            return len(field) - (1 if stage < 3 else 0)
        return min(len(field), 1 + (1 if stage >= 3 else 0) + (1 if second else 0))
    if mission == "Time":
        return 90 - 3 * stage - 2 * (level - 1)
    if mission == "Place":
        if pack == TOURNAMENT:
            return 2 if level_kind(level) == "first" else 1
        place = 3 if stage <= 2 else 2 if stage <= 4 else 1
        return max(1, place - (1 if second else 0))
    if mission == "KillBoss":
        return len(field)
    if mission == "Ram":
        return 1
    if mission == "Obstacles":
        return 6 + 3 * stage
    return 0  # Demolisher: never judged


def reward_of(stage, level):
    reward = (60 + 30 * stage) * (1 + (level - 1) / 12)
    kind = level_kind(level)
    if kind == "boss":
        reward *= 2.5
    elif kind == "arena":
        reward *= 1.5
    return round_to(reward, 5)


def delta_of(pack, level):
    kind = level_kind(level)
    if kind == "boss":
        return 12
    # An arena of rams keeps its field close, in the tournament too: it comes on together.
    if pack == TOURNAMENT and (kind != "arena" or mission_of(pack, level) != "Ram"):
        return 10
    return 6 if kind == "arena" else 8


def level_table():
    packs = []
    for pack in range(1, 7):
        stage = STAGE[pack]
        levels = []
        for level in range(1, 13):
            mission = mission_of(pack, level)
            field = field_of(pack, stage, level)
            target = target_of(pack, stage, level, mission, field)
            field = spares_of(pack, stage, level, mission) + field  # dropped nearest the start
            levels.append(("LevelData", [
                ("baseLevel", base_level(level)),
                ("difficulty", difficulty_of(stage, level)),
                ("mission", mission),
                ("target", F(target)),
                ("reward", F(reward_of(stage, level))),
                ("enemies", ",".join(field)),
                ("enemies_delta", F(delta_of(pack, level))),
            ]))
        packs.append(("PackData", [("levels", levels)]))
    return [("packs", packs)]


# ---------------------------------------------------------------------------------------------
# Cars

NAMES = ["Monstro", "Predator", "Alien", "Dragon", "Defender"]
UPGRADABLE = {0, 1, 4}

# (start, top): level 0 and level 6 of each upgradable value.
CARS = {
    0: dict(health=(100, 240), speed=(1500, 2250), turbo=(100, 170), friction=(0.8, 1.1), frequency=(4.0, 6.5),
            dmg=30),
    1: dict(health=(120, 270), speed=(1700, 2600), turbo=(110, 185), friction=(0.85, 1.18), frequency=(4.5, 7.0),
            dmg=35),
    2: dict(health=(140, 140), speed=(2000, 2000), turbo=(150, 150), friction=(0.95, 0.95), frequency=(5.5, 5.5),
            dmg=40, volley=2),
    3: dict(health=(180, 180), speed=(1850, 1850), turbo=(130, 130), friction=(1.0, 1.0), frequency=(5.0, 5.0),
            dmg=35, volley=3),
    4: dict(health=(150, 330), speed=(1900, 3000), turbo=(120, 200), friction=(0.9, 1.25), frequency=(5.0, 7.5),
            dmg=40),
}

# The rest of each car's start values: torque, turbo push, masses, turning, launcher, ramming.
START = {
    0: dict(torque=220, power=14, restore=15, body=8, wheel=1, travel=0.5, turn=300, pause=1.2, ram=15),
    1: dict(torque=250, power=16, restore=13, body=9, wheel=1, travel=0.4, turn=320, pause=1.0, ram=15),
    2: dict(torque=230, power=18, restore=10, body=6, wheel=0.8, travel=0.4, turn=360, pause=0.9, ram=12),
    3: dict(torque=280, power=15, restore=12, body=12, wheel=1.5, travel=0.45, turn=280, pause=1.1, ram=20),
    4: dict(torque=300, power=18, restore=11, body=11, wheel=1.2, travel=0.45, turn=340, pause=0.8, ram=18),
}

VOLLEY = [1, 1, 1, 2, 2, 2, 3]  # rockets per volley by weapon level 0..6
ROCKET_SPRITE = ["game_rocket1", "game_rocket2", "game_rocket2", "game_rocket3", "game_rocket3", "game_rocket4",
                 "game_rocket4"]
RAMS = [0.2, 0.3, 0.4, 0.6]


def curve(start, top, level, step):
    value = start + (top - start) * level / 6
    return round(round(value / step) * step, 4)


def values(car, key, step):
    start, top = CARS[car][key]
    return [curve(start, top, level, step) for level in range(0, 7)]


def rocket(car, level):
    """(sprite, rockets per volley, damage) of a weapon level; fixed cars keep their start rocket."""
    if car not in UPGRADABLE:
        return ROCKET_SPRITE[0], CARS[car]["volley"], CARS[car]["dmg"]
    return ROCKET_SPRITE[level], VOLLEY[level], CARS[car]["dmg"] + 10 * level


def car_settings(car):
    def levels(key, step):
        return Array("float", [F(v) for v in values(car, key, step)[1:]])

    rockets = []
    for level in range(1, 7):
        sprite, number, dmg = rocket(car, level)
        rockets.append(("Rocket", [("spriteName", sprite), ("number", F(number)), ("dmg", F(dmg))]))
    return [
        ("Health", levels("health", 1)),
        ("Turbo", levels("turbo", 1)),
        ("Engine", levels("speed", 10)),
        ("Wheels", levels("friction", 0.01)),
        ("Suspansion", levels("frequency", 0.1)),
        ("Rockets", rockets),
        ("Ram", Array("float", [F(r) for r in RAMS])),
    ]


def car_start(car):
    s = START[car]
    turbo = values(car, "turbo", 1)[0]
    sprite, number, dmg = rocket(car, 0)
    return [
        ("_health", [("BaseValue", F(values(car, "health", 1)[0]))]),
        ("_turbo", [("Power", F(s["power"])), ("Angle", F(2.8)), ("MaxValue", F(turbo)), ("Value", F(turbo)),
                    ("UsageValue", F(0.6)), ("RestoreTime", F(s["restore"]))]),
        ("_engine", [("MaxSpeed", F(values(car, "speed", 10)[0])), ("Torque", F(s["torque"]))]),
        ("_suspansion", [("BodyMass", F(s["body"])), ("WheelMass", F(s["wheel"])), ("SpringMass", F(0.5)),
                         ("Distance", F(s["travel"])), ("Frequency", F(values(car, "frequency", 0.1)[0])),
                         ("Damping", F(0.7)), ("WheelsFriction", F(values(car, "friction", 0.01)[0])),
                         ("RotationAcceleration", F(s["turn"]))]),
        ("_rockets", [("Distance", F(40)), ("MaxValue", F(5)), ("Value", F(3)), ("StartPower", F(10)),
                      ("PauseTime", F(s["pause"])),
                      ("_Rocket", [("FlyTime", F(2)), ("AngularSpeed", F(4)), ("Speed", F(25)), ("spriteName", sprite),
                                   ("number", F(number)), ("dmg", F(dmg))])]),
        ("ramDefaultDamage", F(s["ram"])),
    ]


PRICE_BASE = {0: 250, 1: 400, 2: 350, 3: 350, 4: 550}
KIND = {"Armor": 1.0, "Engine": 1.2, "Nitro": 0.9, "Wheels": 0.9, "Absorbers": 0.8, "Weapons": 1.1}
CAR_PRICE = {0: 0, 1: 5000, 2: 0, 3: 0, 4: 0}
# Stars and cups a car asks for: car 1's cups stand for pack 2's boss (level 18 of the map); car 4
# is granted, its figures are the goal the car selection shows.
CAR_STARS = {0: 0, 1: 0, 2: 0, 3: 0, 4: 36}
CAR_CUPS = {0: 0, 1: 18, 2: 0, 3: 0, 4: 36}
LOOKS = {0: 1.0, 1: 1.3, 2: 1.2, 3: 1.2, 4: 1.6}
# The garage has no decal pictures for these cars (their decals are blocked there), so they sell
# none: a price would mark an upgrade that their garage cannot sell.
NO_DECAL_PICTURES = (2, 3)


def shop_prices(car):
    def ladder(kind):
        return Array("int", [0] + [round_to(PRICE_BASE[car] * KIND[kind] * 1.6 ** (k - 1), 50) for k in range(1, 6)])

    looks = LOOKS[car]
    rams = Array("int", [round_to(price * looks, 50) for price in (600, 900, 1400, 2000)])
    return [
        ("CarName", NAMES[car]),
        ("CarPrice", CAR_PRICE[car]),
        ("CarStars", CAR_STARS[car]),
        ("CarCups", CAR_CUPS[car]),
    ] + [(kind, ladder(kind)) for kind in KIND] + [
        ("Colors", Array("int", [0] + [round_to(p * looks, 50) for p in (150, 150, 200, 200, 250, 250, 300)])),
        ("Decals", Array("int", [] if car in NO_DECAL_PICTURES else
                         [round_to(p * looks, 50) for p in (300, 450, 600, 800)])),
        ("Ram1", rams),
        ("Ram2", rams),
    ]


# ---------------------------------------------------------------------------------------------
# Settings assets (JSON, fields in declaration order)

PRICE_CONFIG = {
    "energy": {"fuelPack1": 10, "fuelPack2": 25, "fuelPack3": 50, "fuelPack4": 100,
               "fuelPack1Price": 150, "fuelPack2Price": 350, "fuelPack3Price": 650, "fuelPack4Price": 1200,
               "eachStart": 5, "restoreTime": 3, "maxValue": 50},
    # The second car of the garage's first design: the Predator's own table has the same figures.
    "carPrices": {"car2StarsToUnlock": CAR_STARS[1], "car2CoinsToBuy": CAR_PRICE[1]},
    "dailyBonus": {"amountPrefix": "+", "day1": 100, "day2": 150, "day3": 250, "day4": 400, "day5": 600,
                   "firstRewardDelay": 10},
    # Cups of a location's eight race levels before its boss.
    "levelsGallery": {"location1BossCups": 6, "location2BossCups": 7, "location3BossCups": 8, "location4BossCups": 8},
    "facebook": {"amountPrefix": "+", "FirstLoginReward": 1000},
    "timers": {"freeFortune": 21600, "videoFortune": 3600, "discountDragon": 86400, "videoCoins": 300,
               "videoFuel": 300, "resultBonusSeconds": 300, "resultBonusPercents": 50},
}

CONFIG_FOR_MAP = {
    "currency": {"TimeFuelInSeconds": 1800, "CollReclamToTimerFuel": 3, "CollFuelZaREclamu": 10,
                 "TimeCoinInSeconds": 1800, "CollReclamToTimerCoin": 3, "CollCoinZaREclamu": 100},
}

CHALLENGES_CONFIG = {
    "Kilcist": {"SaltoColl": 4, "KilsColl": 5, "CoinsColl": 60, "DistansMetr": 5000, "CubkiColl": 2},
    "Coefficient": {"LocationCoeff": 0.25, "WeeklyCoeff": 3.0, "MonthCoeff": 9.0},
    "reward": {"Coins": 300.0, "Fuel": 10.0, "Spins": 1.0, "CoinsW": 500.0, "CoinsM": 1000.0},
}

CONFIG_SETTINGS = {
    "httpAddress": "ftp://127.0.0.1/gravelrush/",
    "username": "quorva_ftp",
    "password": "",
    "useCache": False,
}


# ---------------------------------------------------------------------------------------------

# The version list of the tables above, as the configuration downloader compares them with the
# server's: every table at one fixed time (UTC), so the list is the same on every machine.
TABLES_VERSION = "2026-12-01T09:00:00"


def tables():
    """(file name, root element, fields) of every table, in the order they are written and listed."""
    yield "LevelData.xml", "GameData", level_table()
    for car in range(5):
        yield "CarSettings%d.xml" % car, "CarData", car_settings(car)
        yield "CarStartValue_%d.xml" % car, "StartData", car_start(car)
        yield "ShopPricesCar%d.xml" % car, "ShopData", shop_prices(car)


def version_list(versions):
    """The fields of a version list ("AllConfigs") of (file name, last modified) pairs."""
    return [("allConfigs", [("Config", [("fileName", name), ("lastModified", time), ("cached", False)])
                            for name, time in versions])]


def outputs():
    """(path, text) of every file this script owns."""
    made = list(tables())
    yield os.path.join(TABLES, "DebugVersions.xml"), xml_document(
        "AllConfigs", version_list((name, TABLES_VERSION) for name, _, _ in made))
    for name, root, fields in made:
        yield os.path.join(TABLES, name), xml_document(root, fields)
    for name, asset in (("PriceConfigSettings", PRICE_CONFIG), ("ConfigForMap", CONFIG_FOR_MAP),
                        ("ChallengesConfig", CHALLENGES_CONFIG), ("ConfigSettings", CONFIG_SETTINGS)):
        yield os.path.join(SETTINGS, name + ".json"), json.dumps(asset, indent=2) + "\n"


def main():
    out = generated.Output("tools/gen_tables.py")
    for path, text in outputs():
        out.put_text(path, text)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main())
