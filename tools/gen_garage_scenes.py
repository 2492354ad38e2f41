#!/usr/bin/python3
"""Writes the garage's two scenes and their small clips:

    content/scenes/ShopNew 2.json   the garage: the active car hanging on two chains in the
                                    workshop, the six upgrade panels, rams, decals, Play
    content/scenes/CarSelect.json   the car selection: five car panels in the showroom and the
                                    locked-car window
    content/animations/garage_*.json, content/animators/garage_*.json  the pulsing wheel button,
                                    the tutorial's hand, the upgrade mark, car 1's cup count-up

The layout is written here once (a panel, a tile, a card are functions), so that both scenes
keep the same top bar and the same sizes. Every caption is a language key (content/lang), listed
in the scene's LocalizationObjectReferences. The same bytes every run:

    /usr/bin/python3 tools/gen_garage_scenes.py
    /usr/bin/python3 tools/gen_garage_scenes.py --check   # exit 1 when a committed file differs
"""

import json
import os
import sys

import generated
from ui_widgets import GOLD, INK, WHITE, canvas_scaler, image, loader_canvas, rect, stretch as fill, text

ROOT = generated.ROOT
SCENES = os.path.join(ROOT, "content", "scenes")
ANIMATIONS = os.path.join(ROOT, "content", "animations")
ANIMATORS = os.path.join(ROOT, "content", "animators")

CARS = 5


# ---------------------------------------------------------------- building blocks

class Node:
    """One scene object; `path` is known once it hangs in a tree."""

    def __init__(self, name, rect=None, components=(), children=(), active=True, position=None, scale=None,
                 rotation=None):
        self.name = name
        self.rect = rect
        self.components = list(components)
        self.children = list(children)
        self.active = active
        self.position = position
        self.scale = scale
        self.rotation = rotation
        self.parent = None
        self.key = None  # a language key for its text

    def add(self, *children):
        self.children.extend(children)
        return self

    def path(self):
        names = []
        node = self
        while node:
            names.append(node.name)
            node = node.parent
        return "/".join(reversed(names))


class Ref:
    """A reference to a node, written as its path."""

    def __init__(self, node):
        self.node = node


def link(node, parent=None):
    node.parent = parent
    for child in node.children:
        link(child, node)


def resolve(value):
    if isinstance(value, Ref):
        return value.node.path()
    if isinstance(value, Node):
        return value.path()
    if isinstance(value, dict):
        return {k: resolve(v) for k, v in value.items()}
    if isinstance(value, list):
        return [resolve(v) for v in value]
    return value


def to_json(node):
    out = {"name": node.name}
    if not node.active:
        out["active"] = False
    if node.position is not None:
        out["position"] = node.position
    if node.rotation is not None:
        out["rotation"] = node.rotation
    if node.scale is not None:
        out["scale"] = node.scale
    if node.rect is not None:
        out["rect"] = node.rect
    if node.components:
        out["components"] = [resolve(c) for c in node.components]
    if node.children:
        out["children"] = [to_json(c) for c in node.children]
    return out


def keyed(node, found):
    if node.key:
        found.append({"StringKey": node.key, "UITextReference": node.path()})
    for child in node.children:
        keyed(child, found)
    return found


def pic(name, sprite, x, y, w, h, color=None, sliced=False, active=True, raycast=False, aspect=False, anchor=(0.5, 0.5)):
    return Node(name, rect(x, y, w, h, anchor), [image(sprite, color, sliced, raycast, aspect)], active=active)


def label(name, value, x, y, w, h, size, color=WHITE, align="MiddleCenter", key=None, anchor=(0.5, 0.5),
          active=True, shadow=True):
    """A text; with `key` it is filled from the language table (the value is the English text)."""
    node = Node(name, rect(x, y, w, h, anchor), [text(value, size, color, align)], active=active)
    node.key = key
    if shadow:
        # A dark copy a little below gives the captions the weight of a game's lettering.
        shade = Node("Shadow", rect(0, -3, w, h), [text(value, size, INK + "99", align)])
        shade.key = key
        holder = Node(name, rect(x, y, w, h, anchor), [], active=active)
        node.rect = fill()
        node.name = "Text"
        holder.add(shade, node)
        holder.text = node
        return holder
    node.text = node
    return node


def text_of(node):
    """The text of a label, for a field the code writes. A label with a drop copy cannot be one: the
    copy keeps the words it was made with and would show the old figure behind the new one."""
    if any(child.name == "Shadow" for child in node.children):
        raise ValueError("%s: a text the code writes is made with shadow=False" % node.name)
    return getattr(node, "text", node)


def button(name, x, y, w, h, sprite=None, sliced=True, anchor=(0.5, 0.5), children=(), calls=None, active=True,
           color=None):
    comps = [image(sprite, color if color else (None if sprite else "#00000000"), sliced and bool(sprite), raycast=True)]
    b = {"type": "Button"}
    if calls:
        b["onClick"] = calls
    comps.append(b)
    return Node(name, rect(x, y, w, h, anchor), comps, children, active=active)


def canvas(name, order, camera=None, match=1):
    c = {"type": "Canvas", "sortingOrder": order}
    if camera:
        c.update({"renderMode": "ScreenSpaceCamera", "worldCamera": camera, "planeDistance": 5,
                  "sortingLayer": "Parallax"})
    return Node(name, {}, [c] + canvas_scaler(match))


def camera():
    return Node("Main Camera", None, [{"type": "Camera", "orthographicSize": 5, "backgroundColor": INK}],
                position=[0, 0, -10])


def backdrop(collection, sprite):
    return Node("Backdrop", None, [{"type": "CollectionSprite", "collection": collection, "sprite": sprite,
                                    "sortingLayer": "Parallax", "sortingOrder": -10}], position=[0, 0, 10])


def top_bar(title_key, title):
    """The bar both screens share: back, the title, coins (+ more), fuel and the wheel button.
    Returns the bar and its widgets by name."""
    w = {}
    bar = Node("TopBar", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, 0],
                          "sizeDelta": [0, 100]}, [image("garage/topbar", sliced=True, raycast=False)])
    w["back"] = button("Back", 64, -50, 92, 92, "garage/back", sliced=False, anchor=(0, 1))
    if title_key:
        w["title"] = label("Title", title, 124, -50, 560, 60, 38, align="MiddleLeft", key=title_key, anchor=(0, 1),
                           shadow=True)
        w["title"].rect["pivot"] = [0, 0.5]
    coins = Node("Coins", rect(-400, -50, 230, 64, anchor=(1, 1)), [image("garage/counter", sliced=True, raycast=False)])
    coins.add(pic("Icon", "ui/coin", -88, 0, 58, 58))
    w["coins"] = label("Label", "0", 10, 0, 130, 50, 32, align="MiddleCenter", shadow=False)
    coins.add(w["coins"])
    w["add"] = button("Add", 92, 0, 52, 52, "garage/plus", sliced=False)
    coins.add(w["add"])
    fuel = Node("Fuel", rect(-198, -50, 160, 64, anchor=(1, 1)), [image("garage/counter", sliced=True, raycast=False)])
    fuel.add(pic("Icon", "ui/fuel", -52, 0, 58, 58))
    w["fuel"] = label("Label", "0", 22, 0, 100, 50, 32, shadow=False)
    w["infinity"] = pic("Infinity", "ui/infinity", 22, 0, 72, 48, active=False)
    fuel.add(w["fuel"], w["infinity"])
    fortune = button("Fortune", -62, -50, 100, 100, None, anchor=(1, 1))
    art = Node("Art", rect(0, 0, 100, 100))
    art.add(pic("glow", "fortune/glow", 0, 0, 150, 150, active=False),
            Node("Button", rect(0, 0, 96, 96), [image("garage/wheel_button", raycast=False),
                                                {"type": "Animator", "controller": "garage_wheel_button",
                                                 "updateMode": "UnscaledTime"}]))
    fortune.add(art)
    w["fortune"] = fortune
    # The time to the next spin sits on the wheel's foot.
    w["timer"] = label("Timer", "FREE", -62, -90, 120, 28, 19, color=GOLD, anchor=(1, 1), shadow=False)
    bar.add(w["back"], *([w["title"]] if title_key else []), coins, fuel, fortune, w["timer"])
    return bar, w


# ---------------------------------------------------------------- the garage

UPGRADES = [  # field, caption key, icon, column x, row y
    ("Engine", "ENGINE", "engine", -470, 184),
    ("Nitro", "NITRO", "nitro", -470, 38),
    ("Armor", "ARMOR", "armor", -470, -108),
    ("Wheels", "WHEELS", "wheels", 470, 184),
    ("Rockets", "ROCKETS", "rockets", 470, 38),
    ("Absorb", "ABSORBERS", "absorbers", 470, -108),
]
LEVELS = 5


def edge(x):
    """A column's anchor: the left or right edge of the screen, so narrower screens keep the car
    between the columns; x is where it sits on the reference screen (from the centre)."""
    return (x + 640, (0, 0.5)) if x < 0 else (x - 640, (1, 0.5))


def upgrade_panel(field, key, icon, x, y):
    ex, anchor = edge(x)
    panel = Node(field, rect(ex, y, 320, 140, anchor), [image("garage/panel", sliced=True, raycast=False)])
    panel.add(pic("IconBack", "garage/icon_back", -106, 2, 96, 96),
              pic("Icon", "garage/icon_" + icon, -106, 2, 84, 84))
    panel.add(label("Caption", key, 48, 40, 200, 34, 25, align="MiddleCenter", key=key))
    marks = Node("Marks", rect(48, 8, 190, 26))
    points = []
    for i in range(LEVELS):
        slot = Node("Slot%d" % (i + 1), rect(-76 + i * 38, 0, 30, 22), [image("garage/mark_off", raycast=False)])
        on = pic("On", "garage/mark_on", 0, 0, 30, 22, active=False)
        slot.add(on)
        marks.add(slot)
        points.append(Ref(on))
    panel.add(marks)
    upg = button("Upg", 48, -34, 206, 58, None)
    on = pic("ActiveBtn", "ui/button_green", 0, 0, 206, 58, sliced=True)
    off = pic("DisActiveBtn", "garage/button_grey", 0, 0, 206, 58, sliced=True, active=False)
    price_panel = Node("PricePanel", rect(0, 2, 200, 56))
    price_panel.add(pic("Coin", "ui/coin", -62, 0, 40, 40))
    price = label("Price", "0", 16, 0, 120, 44, 30, shadow=False)
    price_panel.add(price)
    top = Node("UpgradetPanel", rect(0, 2, 200, 56), active=False)
    top.add(pic("Ribbon", "garage/max", 0, 0, 150, 50), label("Max", "MAX", 0, 2, 140, 44, 30, color=INK, key="MAX",
                                                            shadow=False))
    upg.add(on, off, price_panel, top)
    panel.add(upg)
    value = {"Upg": Ref(upg), "ActiveBtn": Ref(on), "DisActiveBtn": Ref(off), "Points": points,
             "PricePanel": Ref(price_panel), "UpgradetPanel": Ref(top), "Price": Ref(text_of(price))}
    return panel, value, upg


def item_row(name, key, x, y, pictures):
    """Four tiles (rams or decals): `pictures(i)` gives the sprite per car number (None: no picture)."""
    ex, anchor = edge(x) if x else (0, (0.5, 0.5))
    group = Node(name, rect(ex, y, 320, 150, anchor), [image("garage/panel", sliced=True, raycast=False)])
    group.add(label("Caption", key, 0, 50, 280, 34, 24, key=key))
    items = []
    for i in range(4):
        tx = -114 + i * 76
        tile = button("Item%d" % (i + 1), tx, 2, 70, 70, "garage/tile", sliced=False)
        # The affordable glow lies behind the part's picture.
        glow = pic("Avalible", "garage/tile_glow", 0, 0, 82, 82, active=False)
        tile.add(glow)
        cars = []
        for j in range(CARS):
            sprite = pictures(i, j)
            if sprite is None:
                cars.append(None)
                continue
            car_pic = pic("Car%d" % j, sprite, 0, 0, 58, 50, aspect=True, active=False)
            tile.add(car_pic)
            cars.append(Ref(car_pic))
        check = pic("Activated", "garage/check", 24, 24, 30, 30, active=False)
        tile.add(check)
        price_panel = Node("Price%d" % (i + 1), rect(tx, -50, 74, 28), [image("garage/price_pill", sliced=True, raycast=False)])
        price = label("Price", "0", 0, 0, 72, 26, 19, shadow=False)
        price_panel.add(price)
        group.add(tile, price_panel)
        items.append({"Buy": Ref(tile), "Avalible": Ref(glow), "Activated": Ref(check), "Cars": cars,
                      "PricePanel": Ref(price_panel), "Price": Ref(text_of(price))})
    return group, items


def play_button(name, sprite, icon, key, caption, active):
    ex, anchor = edge(470)
    b = button(name, ex, -270, 310, 130, sprite, active=active, anchor=anchor)
    b.add(pic("Icon", icon, -96, 4, 74, 74), label("Caption", caption, 40, 4, 190, 70, 46, key=key))
    return b


# Decal pictures exist for the cars whose bodies take decals; the other cars' decals stay blocked.
DECAL_CARS = (0, 1, 4)


def garage_scene():
    cam = camera()
    world = [cam, backdrop("garage", "workshop")]

    # Two chains from the beam to the car's roof; the hooks' joints take the car when it arrives.
    rig = Node("Rig", None, position=[0, 0, 0])
    hooks = []
    top_y, link_h, hook_h = 5.0, 0.8, 0.5
    for side, x in (("ChainL", -1.5), ("ChainR", 1.5)):
        chain = Node(side, None, position=[x, 0, 0])
        links = 4
        names = ["Link%d" % (i + 1) for i in range(links)] + ["Hook"]
        y = top_y
        nodes = []
        mount = Node("Mount", None, [{"type": "Rigidbody2D", "bodyType": "Static"}], position=[0, top_y, 0])
        for i, name in enumerate(names):
            h = hook_h if name == "Hook" else link_h
            centre = y - h / 2
            sprite = "hook" if name == "Hook" else "chain_link"
            comps = [{"type": "Rigidbody2D", "mass": 20},
                     {"type": "CollectionSprite", "collection": "garage", "sprite": sprite, "sortingLayer": "Default",
                      "sortingOrder": -5}]
            nodes.append(Node(name, None, comps, position=[0, round(centre, 3), 0]))
            y -= h
        joints = [(mount, nodes[0], 0.0)]
        for i in range(len(nodes) - 1):
            joints.append((nodes[i], nodes[i + 1], -link_h / 2))
        for own, other, anchor_y in joints:
            # A motor at rest with a little torque is the links' friction: the swing dies down.
            own.components.append({"type": "HingeJoint2D", "connectedBody": Ref(other), "anchor": [0, anchor_y],
                                   "useMotor": True, "motor": {"motorSpeed": 0, "maxMotorTorque": 40}})
        hook = nodes[-1]
        hook.components.append({"type": "HingeJoint2D", "anchor": [0, -hook_h / 2], "useMotor": True,
                                "motor": {"motorSpeed": 0, "maxMotorTorque": 400}})
        hooks.append(Ref(hook))
        chain.add(mount, *nodes)
        rig.add(chain)
    stand = Node("CarStand", None, position=[0, 0, 0])
    spawn = Node("CarSpawn", None, position=[0, round(top_y - 4 * link_h - hook_h - 1.95, 3), 0])
    stand.add(spawn)
    effects = []
    for side, x in (("SparksL", -2.6), ("SparksR", 2.6)):
        effects.append(Node(side, None, [{"type": "ParticleSystem", "sortingLayer": "Particles", "sprite": "garage/spark",
                                          "looping": False, "playOnAwake": False, "duration": 0.2, "emissionRate": 0,
                                          "burstCount": 26, "spreadAngle": 360, "startSpeed": 5, "startLifetime": 0.7,
                                          "startSize": 0.5, "endSize": 0.1, "startColor": "#FFF2A0FF",
                                          "endColor": "#FF7A2000", "gravityModifier": 1.2, "randomSeed": 28}],
                            position=[x, -1.2, 0]))
    rig.add(stand, *effects)
    world.append(rig)

    ui = canvas("Canvas", 10)
    # The car's name plate is the garage's title.
    bar, w = top_bar(None, None)
    plates = []
    for n in range(CARS):
        plate = pic("Name%d" % n, "garage/plate_%d" % n, 250, -50, 250, 64, active=False, anchor=(0, 1))
        plates.append(Ref(plate))
        bar.add(plate)
    view = Node("Garage", fill(), [])
    ui.add(bar, view)
    panels = {}
    for field, key, icon, x, y in UPGRADES:
        node, value, upg = upgrade_panel(field, key, icon, x, y)
        panels[field] = value
        if field == "Engine":
            engine_upg = (x + 48, y - 34)
        view.add(node)
    rams, ram_items = item_row("Rams", "RAMS", -470, -270, lambda i, j: "car%d/ram%d10" % (j, i))
    decals, decal_items = item_row("Decals", "DECALS", 0, -270,
                                   lambda i, j: "car%d/decal0.%d.0" % (j, i) if j in DECAL_CARS else None)
    view.add(rams, decals)
    race = play_button("Race", "ui/button_green", "garage/play", "PLAY", "PLAY", True)
    race_ad = play_button("RaceAd", "ui/button_blue", "ui/video", "PLAY", "PLAY", False)
    levels = play_button("Levels", "ui/button_orange", "garage/map", "LEVELS", "LEVELS", False)
    view.add(race, race_ad, levels)

    # The one-time overlay: the hand points at the engine's button.
    tutorial = Node("Tutorial", fill(), [image(None, "#000000A8", raycast=True),
                                         {"type": "Button", "transition": "None",
                                          "onClick": [{"target": Ref(view), "message": "TutorialClick"}]}],
                    active=False)
    ex, ey = engine_upg
    # They stay on the engine's button, which keeps to the left edge.
    tutorial.add(pic("Ring", "garage/ring", ex + 640, ey, 260, 120, anchor=(0, 0.5)))
    pointer = Node("Pointer", rect(ex + 760, ey - 70, 120, 120, (0, 0.5)), [{"type": "Animation", "clip": "garage_hand",
                                                                  "clips": ["garage_hand"], "playAutomatically": True,
                                                                  "unscaledTime": True}])
    pointer.add(pic("Hand", "garage/hand", 0, 0, 120, 120))
    bubble = Node("Bubble", rect(60, 120, 560, 120), [image("garage/bubble", sliced=True, raycast=False)])
    bubble.add(label("Text", "TAP TO UPGRADE YOUR CAR!", 0, 4, 520, 90, 34, color=INK, key="TAP TO UPGRADE YOUR CAR!",
                     shadow=False))
    tutorial.add(pointer, bubble)
    ui.add(tutorial)

    view.components.append({
        "type": "UIShopView", "TutorialGO": Ref(tutorial), "CarNames": plates, "BackButton": Ref(w["back"]),
        "AddCoinsButton": Ref(w["add"]), "Race": Ref(race), "RACEAD": Ref(race_ad), "Levels": Ref(levels),
        "coinsLabel": Ref(text_of(w["coins"])), "infinityFuel": Ref(w["infinity"]), "FueLabel": Ref(text_of(w["fuel"])),
        "Avalible": "#8CFF70FF", "NotAvalible": "#6E6E7AFF", "Active": GOLD + "FF",
        "UpgradeEffect": [Ref(e) for e in effects],
        "Engine": panels["Engine"], "Nitro": panels["Nitro"], "Armor": panels["Armor"], "Wheels": panels["Wheels"],
        "Rockets": panels["Rockets"], "Absorb": panels["Absorb"],
        "CarSpawn": Ref(spawn), "Joints": hooks, "Scale": 1.5, "Rams": ram_items, "Decals": decal_items,
        "btnFortune": Ref(w["fortune"]), "fortuneTimer": Ref(text_of(w["timer"]))})
    return world + [ui]


# ---------------------------------------------------------------- the car selection

FIGURES = [("EngineText", "SPEED", "engine"), ("RocketsText", "ROCKETS", "rockets"), ("TurboText", "NITRO", "nitro"),
           ("HealthText", "ARMOR", "armor")]


def cost_pill(name, icon, value, x, y, w, sprite="garage/price_pill", button_face=False, key=None):
    comps = [image(sprite, sliced=True, raycast=button_face)]
    if button_face:
        comps.append({"type": "Button"})
    node = Node(name, rect(x, y, w, 44), comps, active=False)
    node.add(pic("Icon", icon, -w / 2 + 26, 0, 38, 38))
    txt = label("Label", value, 16, 0, w - 56, 38, 26, shadow=False, key=key)
    node.add(txt)
    return node, txt


def car_card(n, x):
    """Car n's panel in two layers: the pictures behind the preview car (a camera canvas, drawn
    before the world) and the texts and buttons over it (the overlay canvas), at the same place."""
    back_layer = Node("Car%d" % n, rect(x, -40, 240, 540))
    hail = pic("CarHail", "carselect/highlight_gold", 0, 0, 268, 568, sliced=True, active=False)
    item_hail = pic("ItemHail", "carselect/highlight_green", 0, 0, 268, 568, sliced=True, active=False)
    back = Node("Back", fill(), [image("carselect/card", sliced=True, raycast=False)])
    back_layer.add(hail, item_hail, back)
    back_layer.add(pic("Plate", "garage/plate_%d" % n, 0, 226, 220, 58))
    spawn = Node("Spawn", rect(0, 58, 10, 10))
    back_layer.add(spawn)

    card = Node("Car%d" % n, rect(x, -40, 240, 540))
    pick = button("Pick", 0, 0, 240, 540, None)
    card.add(pick)
    figures = {}
    for i, (field, key, icon) in enumerate(FIGURES):
        y = -30 - i * 38
        row = Node(field.replace("Text", ""), rect(0, y, 210, 34), [image("carselect/figure_row", sliced=True,
                                                                           raycast=False)])
        row.add(pic("Icon", "garage/icon_" + icon, -86, 0, 32, 32))
        row.add(label("Caption", key, -18, 0, 110, 30, 18, align="MiddleLeft", key=key, shadow=False))
        value = label("Value", "0", 76, 0, 60, 30, 24, color=GOLD, shadow=False)
        row.add(value)
        figures[field] = Ref(text_of(value))
        card.add(row)
    glow = Node("Owned", rect(0, -214, 200, 64))
    glow.add(pic("Face", "ui/button_green", 0, 0, 196, 62, sliced=True),
             label("Select", "SELECT", 0, 2, 180, 50, 30, key="SELECT"))
    card.add(glow)
    coins, coins_txt = cost_pill("CoinsCost", "ui/coin", "0", 0, -194, 196, "ui/button_orange", button_face=True)
    coins.add(pic("Lock", "carselect/lock", 84, 330, 56, 64))
    if CUPS_TEXT[n] == LEVELS_IN_A_ROW:
        # Its rule in words (the wins in a row its lock window counts), on a wider pill.
        stars, stars_txt = cost_pill("StarsCost", "ui/star", "0", -70, -244, 80)
        cups, cups_txt = cost_pill("CupsCost", "ui/cup", LEVELS_IN_A_ROW, 42, -244, 140, key=LEVELS_IN_A_ROW)
    else:
        stars, stars_txt = cost_pill("StarsCost", "ui/star", "0", -52, -244, 96)
        cups, cups_txt = cost_pill("CupsCost", "ui/cup", str(CUPS_TEXT[n]), 52, -244, 96)
    card.add(coins, stars, cups)
    mark = Node("UpgradeAvailable", rect(92, 186, 52, 52), [{"type": "Animator", "controller": "garage_upgrade_mark",
                                                             "updateMode": "UnscaledTime"}], active=False)
    mark.add(pic("Arrow", "carselect/upgrade_mark", 0, 0, 52, 52))
    badge = Node("NewBadge", rect(-92, 150, 76, 76), [image("carselect/badge_new", raycast=False)], active=False)
    badge.add(label("New", "NEW", 0, 0, 72, 36, 21, key="NEW", shadow=False))
    card.add(mark, badge)
    panel = {"Back": Ref(back), "CarSpawnPoint": Ref(spawn), "CarSize": 52, "CarSellectBtn": Ref(pick),
             "CarBuyBtn": Ref(coins), "ItemHail": Ref(item_hail), "CarHail": Ref(hail), "CoinsCostPanel": Ref(coins),
             "CoinsTxt": Ref(text_of(coins_txt)), "StarsCostPanel": Ref(stars), "StarsCostTxt": Ref(text_of(stars_txt)),
             "CupsCostPanel": Ref(cups), "CupsCostTxt": Ref(text_of(cups_txt)), "glowAnimation": Ref(glow),
             "UpgradeAvailable": Ref(mark), "CarUnlocked": Ref(badge)}
    panel.update(figures)
    return back_layer, card, panel, cups


# What the cups panels say (the scene's own text: the levels car 1 needs won in a row, the
# tournament's).
LEVELS_IN_A_ROW = "17 WINS IN A ROW"
CUPS_TEXT = [0, LEVELS_IN_A_ROW, 0, 0, 14]


def locked_window(target):
    window = Node("LockedWindow", fill(), [image(None, "#000000B0", raycast=True)], active=False)
    frame = Node("Frame", rect(0, -10, 660, 420), [image("ui/panel", sliced=True, raycast=True)])
    frame.add(pic("Header", "ui/header", 0, 200, 360, 84, sliced=True),
              label("Title", "LOCKED", 0, 204, 320, 60, 38, key="LOCKED"))
    close = {"target": Ref(target), "message": "CloseLockedWindow"}
    frame.add(button("Close", 300, 182, 84, 84, "ui/close", sliced=False, calls=[close]))
    levels = Node("Levels", fill())
    levels.add(pic("Emblem", "carselect/locked_levels", -190, 10, 200, 200),
               label("Text", "WIN LEVELS IN A ROW TO UNLOCK THIS CAR", 100, 58, 340, 110, 28,
                     key="WIN LEVELS IN A ROW TO UNLOCK THIS CAR"))
    level_count = label("Count", "0/17", 100, -40, 300, 70, 56, color=GOLD, shadow=False)
    levels.add(level_count)
    tournament = Node("Tournament", fill(), active=False)
    tournament.add(pic("Emblem", "carselect/locked_tournament", -190, 10, 200, 200),
                   label("Text", "COMPLETE THE TOURNAMENT TO GET THIS CAR", 100, 58, 340, 110, 28,
                         key="COMPLETE THE TOURNAMENT TO GET THIS CAR"))
    progress = label("Count", "0/14", 100, -40, 300, 70, 56, color=GOLD, shadow=False)
    tournament.add(progress)
    ok = button("Ok", 0, -150, 220, 74, "ui/button_green", calls=[close])
    ok.add(label("Caption", "OK", 0, 2, 200, 60, 36, key="OK"))
    frame.add(levels, tournament, ok)
    window.add(frame)
    value = {"Window": Ref(window), "CompleteNemesis": Ref(tournament), "NoEnoughtCups": Ref(levels),
             "NemesisProgress": Ref(text_of(progress)), "txtLevel": Ref(text_of(level_count))}
    return window, value


def car_select_scene():
    cam = camera()
    world = [cam, backdrop("carselect", "showroom")]
    # Five cards side by side: the layout scales with the screen's width, so a 4:3 screen shows all.
    cards = canvas("Cards", 0, camera=Ref(cam), match=0)
    fronts = Node("Cards", fill())
    panels = []
    cups_panels = []
    for n in range(CARS):
        back, front, panel, cups = car_card(n, -512 + n * 256)
        cards.add(back)
        fronts.add(front)
        panels.append(panel)
        cups_panels.append(cups)
    # Car 1's cups count up with a punch of the panel (the routine that plays it is not started).
    cups_panels[1].components.append({"type": "Animator", "controller": "garage_cups", "updateMode": "UnscaledTime"})
    ui = canvas("Canvas", 10, match=0)
    bar, w = top_bar("CHOOSE YOUR CAR", "CHOOSE YOUR CAR")
    view = Node("CarSelect", fill(), [])
    window, locked = locked_window(view)
    view.add(window)
    ui.add(fronts, bar, view)
    view.components.append({
        "type": "CarSelectView", "Buyed": "#FFFFFFFF", "Closed": "#7C7C92FF", "BackButton": Ref(w["back"]),
        "AddCoinsButton": Ref(w["add"]), "coinsLabel": Ref(text_of(w["coins"])), "infinityFuel": Ref(w["infinity"]),
        "FueLabel": Ref(text_of(w["fuel"])), "LockedWindow": locked, "CarsViews": panels,
        "btnFortune": Ref(w["fortune"]), "fortuneTimer": Ref(text_of(w["timer"])), "cupsAnimator": Ref(cups_panels[1])})
    return world + [cards, ui]


# ---------------------------------------------------------------- writing

def scene_text(objects):
    for o in objects:
        link(o)
    pairs = []
    for o in objects:
        keyed(o, pairs)
    # The captions of both canvases are filled by the overlay canvas's list.
    for o in objects:
        if o.name == "Canvas":
            o.components.append({"type": "LocalizationObjectReferences", "Pairs": pairs})
    # Both screens offer videos (the coins-and-fuel window, the wheel, the tournament's Play).
    return json.dumps({"objects": [to_json(o) for o in objects] + [loader_canvas()]}, indent=1) + "\n"


def clip(length, curves, loop=True):
    data = {"length": length}
    if loop:
        data["wrapMode"] = "Loop"
    data["curves"] = curves
    return json.dumps(data, indent=2) + "\n"


def animator(default, states, parameters=(), transitions=()):
    return json.dumps({"parameters": list(parameters), "defaultState": default, "states": states,
                       "transitions": list(transitions)}, indent=2) + "\n"


def scale_keys(times_values):
    return [{"time": t, "value": [v, v]} for t, v in times_values]


def main(argv):
    out = generated.Output("tools/gen_garage_scenes.py", argv)
    out.put_text(os.path.join(SCENES, "ShopNew 2.json"), scene_text(garage_scene()))
    out.put_text(os.path.join(SCENES, "CarSelect.json"), scene_text(car_select_scene()))
    clips = {
        "garage_wheel_pulse": clip(1.2, [{"path": "", "property": "scale", "ease": "EaseInOut",
                                          "keys": scale_keys([(0, 1), (0.6, 1.12), (1.2, 1)])}]),
        "garage_hand": clip(1.0, [{"path": "Hand", "property": "position", "ease": "EaseInOut",
                                   "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [-16, 16]},
                                            {"time": 1.0, "value": [0, 0]}]}]),
        "garage_upgrade_mark": clip(0.8, [{"path": "Arrow", "property": "position", "ease": "EaseInOut",
                                           "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.4, "value": [0, 8]},
                                                    {"time": 0.8, "value": [0, 0]}]}]),
        "garage_cups_idle": clip(1.0, [{"path": "", "property": "scale", "keys": scale_keys([(0, 1), (1.0, 1)])}]),
        "predatorCup": clip(0.6, [{"path": "", "property": "scale", "ease": "EaseOut",
                                   "keys": scale_keys([(0, 1), (0.2, 1.35), (0.6, 1)])}], loop=False),
    }
    for name, data in clips.items():
        out.put_text(os.path.join(ANIMATIONS, name + ".json"), data)
    animators = {
        "garage_wheel_button": animator("Pulse", [{"name": "Pulse", "clip": "garage_wheel_pulse"}]),
        "garage_upgrade_mark": animator("Bob", [{"name": "Bob", "clip": "garage_upgrade_mark"}]),
        "garage_cups": animator("Idle", [{"name": "Idle", "clip": "garage_cups_idle"},
                                         {"name": "predatorCup", "clip": "predatorCup"}]),
    }
    for name, data in animators.items():
        out.put_text(os.path.join(ANIMATORS, name + ".json"), data)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
