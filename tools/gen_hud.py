#!/usr/bin/python3
"""Writes the race display's template and its motion:

    content/templates/CanvasHUD.json   the in-race canvas: its camera, the health, turbo and rocket
                                       labels, coins, place, mission and time, the race progress bar,
                                       the 3-2-1-Go countdown, the bonus messages' place, the four
                                       control layouts with their buttons and the pause button, and
                                       what tools/hud_overlays.py adds (the tutorial's overlays, the
                                       revive window)
    content/animations/hud_count.json, hud_message.json
    tests/fixtures/race-ui/scenes/RaceUiCheck.json, RaceUiCrash.json
                                       the test level cut to 200 m with a race controller and the
                                       tutorial's triggers; the crash scene has a wall that wrecks
                                       the player's car half-way (the revive and the defeat)

The race spawns the canvas at (-2000, 0, 0); its camera sits on the canvas, so the floating place
labels over the cars are placed with it. The pictures come from tools/gen_sprites.py (collection
hud, the level map briefing's mission pictures and ui). Regenerate (from the repository root):

    /usr/bin/python3 tools/gen_hud.py
    /usr/bin/python3 tools/gen_hud.py --check  # exit 1 when a committed file differs
"""

import json
import os
import sys

import gen_world
import generated
import hud_overlays
from ui_widgets import GOLD, INK, WHITE, canvas_scaler, image, node, picture, rect, stretch

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
NAME = "CanvasHUD"

# The canvas camera: orthographic size 5 over a 720-unit high canvas puts one canvas unit at 10/720
# world units, so a camera 360 units behind the canvas sits at the canvas's plane distance (5).
CAMERA_SIZE = 5
PLANE_DISTANCE = 5
CAMERA_BACK = -PLANE_DISTANCE * 720 / (2.0 * CAMERA_SIZE)

BUTTON = 150
MISSIONS = ["Coins", "Flips", "Kills", "Place", "Time", "Ram", "Obstacles", "WinRaces"]
MISSION_SPRITES = {k: "briefing/" + k.lower() for k in MISSIONS}
MISSION_SPRITES["WinRaces"] = "ui/cup"


def text(value, size, color=WHITE, align="MiddleCenter", outline=0):
    """A bold label; `outline` canvas units of ink around its letters, as the pictures' lettering has."""
    out = {"type": "Text", "text": value, "fontSize": size, "fontStyle": "Bold", "color": color, "alignment": align,
           "raycastTarget": False}
    if outline:
        out.update({"outlineColor": INK, "outlineWidth": outline})
    return out


# ---------------------------------------------------------------- the labels

def bar_row(name, y, icon, fill):
    """An icon and a filled bar (top left)."""
    return node(name, rect(150, y, 240, 40, (0, 1), (0, 0.5)), children=[
        picture("Icon", "hud/icon_" + icon, 20, 0, 44, 44),
        node("Frame", rect(140, 0, 200, 34), [image("hud/bar_frame", sliced=True)]),
        node("Fill", rect(140, 0, 188, 22), [{"type": "Image", "sprite": "hud/bar_" + fill, "imageType": "Filled",
                                                "fillMethod": "Horizontal", "fillAmount": 1,
                                                "raycastTarget": False}]),
    ])


def labels():
    rockets = node("RocketsRow", rect(150, -140, 240, 40, (0, 1), (0, 0.5)), children=[
        node("Plate", rect(70, 0, 150, 44), [image("hud/plate", sliced=True)]),
        picture("Icon", "race_windows/booster", 30, 0, 64, 40),
        node("Count", rect(96, 0, 80, 40), [text("0", 30, WHITE, "MiddleLeft")]),
    ])
    return [bar_row("HealthRow", -44, "health", "health"), bar_row("TurboRow", -92, "turbo", "turbo"), rockets]


def top_right():
    """Coins, the mission's progress with its icon and the player's place; each text starts a gap
    right of its icon."""
    coin = node("CoinPlate", rect(-120, -46, 200, 64, (1, 1)), [image("hud/plate", sliced=True)], [
        picture("Icon", "hud/icon_coin", -64, 0, 46, 46),
        node("Coin", rect(28, 0, 120, 50), [text("0", 34, GOLD, "MiddleLeft")]),
    ])
    icons = [picture(k, MISSION_SPRITES[k], -64, 0, 52, 52, active=False) for k in MISSIONS]
    mission = node("MissionPlate", rect(-340, -46, 220, 64, (1, 1)), [image("hud/plate", sliced=True)], [
        node("Icons", rect(0, 0, 220, 64), children=icons),
        node("MissionProgressLabel", rect(42, 0, 132, 50), [text("", 32, WHITE, "MiddleLeft")]),
    ])
    place = node("PlacePlate", rect(-120, -118, 200, 64, (1, 1)), [image("hud/plate", sliced=True)], [
        picture("Icon", "ui/cup", -64, 0, 46, 46),
        node("positionLable", rect(28, 0, 120, 50), [text("1/1", 34, WHITE, "MiddleLeft")]),
    ])
    return [coin, mission, place]


def progress_bar():
    """The race's progress bar: the track, the finish flag, an opponent's thumb (copied once per
    opponent, then hidden) and the player's thumb with its fill ("pbr", hidden on the ghost's)."""
    path = NAME + "/ProgressBar"

    def thumb(name, sprite, fill):
        me = path + "/" + name
        kids = []
        if fill:
            kids.append(node("pbr", {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [0, 12]}, children=[
                node("Fill", {"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                     [image(color="#FFB03AD0")])]))
        kids.append(node("Area", stretch(), children=[
            node("Handle", rect(0, 0, 40, 40), children=[
                picture("Alive", sprite, 0, 0, 40, 40),
                picture("Dead", "hud/thumb_dead", 0, 0, 40, 40, active=False),
            ])]))
        slider = {"type": "Slider", "interactable": False, "transition": "None", "handleRect": me + "/Area/Handle"}
        if fill:
            slider["fillRect"] = me + "/pbr/Fill"
        return node(name, stretch(), [slider, {"type": "CarsPositionsEnemyHolder", "ObjAlive": me + "/Area/Handle/Alive",
                                               "ObjDead": me + "/Area/Handle/Dead"}], kids)

    # Along the bottom between the two thumbs' buttons.
    return node("ProgressBar", rect(0, 48, 440, 28, (0.5, 0)), [
        {"type": "CarsPositionsControll", "_progressSlider": path + "/PlayerThumb", "_enemySlider": path + "/EnemyThumb",
         "DeadIco": "hud/thumb_dead"},
    ], [
        node("Track", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [20, 0]}, [image("hud/track", sliced=True)]),
        picture("Finish", "hud/finish", 232, 14, 34, 40),
        thumb("EnemyThumb", "hud/thumb_enemy", False),
        thumb("PlayerThumb", "hud/thumb_player", True),
    ])


# ---------------------------------------------------------------- the countdown and messages

def countdown():
    numbers = [picture("Count%d" % n, "hud/count_%d" % n, 0, 0, 220, 240, active=False) for n in (3, 2, 1)]
    # The final word is a text (each language has its own), lettered like the numbers' pictures:
    # cream at the top of its capitals to orange at their foot. The shade runs over the whole line,
    # which reaches above and below the capitals, so its ends lie a little past those colours.
    # It pops in as each number did, when it shows.
    go = node("Go", rect(0, 0, 600, 200), [
        dict(text("GO!", 150, "#FFFFC3", outline=9), shadeColor="#FF6900"),
        {"type": "Animation", "clip": "hud_count", "clips": ["hud_count"], "playAutomatically": True}], active=False)
    return node("StartCountPanel", rect(0, 60, 300, 300), [
        {"type": "Animation", "clip": "hud_count", "clips": ["hud_count"], "playAutomatically": False},
    ], numbers + [go], active=False)


# ---------------------------------------------------------------- the controls

def hold_button(path, name, sprite, x, y, anchor):
    return node(name, rect(x, y, BUTTON, BUTTON, anchor), [
        image("hud/" + sprite, raycast=True),
        {"type": "IGUIControllsButton", "Image": path + "/" + name, "PressedScale": 0.9, "Released": "hud/" + sprite,
         "Disabled": "hud/" + sprite + "_off" if sprite in ("btn_turbo", "btn_rocket") else ""},
    ])


LEFT_LOW = ((110, 110), (0, 0))
LEFT_NEXT = ((280, 110), (0, 0))
LEFT_HIGH = ((110, 280), (0, 0))
RIGHT_LOW = ((-110, 110), (1, 0))
RIGHT_NEXT = ((-280, 110), (1, 0))
RIGHT_HIGH = ((-110, 280), (1, 0))

# Where each layout puts its buttons: rotation under one thumb, turbo and rockets under the other;
# the extra layout splits the rotation over both sides with turbo and rockets above; tilting the
# phone turns the car, so that layout has no rotation buttons.
LAYOUTS = {
    "LeftHandControlls": {"Left": LEFT_LOW, "Right": LEFT_NEXT, "Turbo": RIGHT_NEXT, "Rocket": RIGHT_LOW},
    "RightHandControlls": {"Left": RIGHT_NEXT, "Right": RIGHT_LOW, "Turbo": LEFT_LOW, "Rocket": LEFT_NEXT},
    "ExtraControlls": {"Left": LEFT_LOW, "Right": RIGHT_LOW, "Turbo": LEFT_HIGH, "Rocket": RIGHT_HIGH},
    "TiltControlls": {"Turbo": LEFT_LOW, "Rocket": RIGHT_LOW},
}
SPRITES = {"Left": "btn_left", "Right": "btn_right", "Turbo": "btn_turbo", "Rocket": "btn_rocket"}


def layout_path(layout):
    return NAME + "/InterfacePanel/" + layout


def layouts():
    """The control layouts' objects, the paths of their buttons by name (for the messenger), and
    each layout's button nodes by name (for the lessons' copies)."""
    objects, refs, nodes = [], {"Turbo": [], "Rocket": [], "Left": [], "Right": []}, {}
    for layout, buttons in LAYOUTS.items():
        path = layout_path(layout)
        kids = nodes[layout] = {}
        for name in ("Left", "Right", "Turbo", "Rocket"):
            if name not in buttons:
                continue
            (x, y), anchor = buttons[name]
            kids[name] = hold_button(path, name, SPRITES[name], x, y, anchor)
            refs[name].append(path + "/" + name)
        objects.append(node(layout, stretch(), children=list(kids.values()), active=(layout == "RightHandControlls")))
    return objects, refs, nodes


def pause_button():
    return node("PauseButton", rect(56, -150, 88, 88, (0, 1)), [
        image("hud/btn_pause", raycast=True),
        {"type": "Button", "onClick": [{"target": NAME, "message": "Pause"}]},
        {"type": "PushBtn"},
    ])


# ---------------------------------------------------------------- the canvas

def template():
    panel_layouts, refs, buttons = layouts()
    overlays = hud_overlays.tutorial_overlays(buttons)
    revive = hud_overlays.revive_window()
    view = {
        "type": "InterfaceView",
        "localize": NAME,
        "MissionProgressIcon": {k: NAME + "/MissionPlate/Icons/" + k for k in MISSIONS},
        "MissionProgressLabel": NAME + "/MissionPlate/MissionProgressLabel",
        "InterfacePanel": NAME + "/InterfacePanel",
        "Coin": NAME + "/CoinPlate/Coin",
        "positionLable": NAME + "/PlacePlate/positionLable",
        "timeLabel": NAME + "/TimeLabel",
        "StartCountPanel": NAME + "/StartCountPanel",
        "CountSprite": [NAME + "/StartCountPanel/Count%d" % n for n in (3, 2, 1)],
        "GoSprite": NAME + "/StartCountPanel/Go",
        "massagesParent": NAME + "/Messages",
        "FORNUMBER": NAME + "/FORNUMBER",
    }
    for layout in LAYOUTS:
        view[layout] = layout_path(layout)
    view["ReviveForUi"] = NAME + "/" + revive["name"]  # the window's root carries its controller
    children = [
        # The canvas camera first: the race takes the first camera under the canvas.
        {"name": "Camera", "position": [0, 0, CAMERA_BACK],
         "components": [{"type": "Camera", "orthographicSize": CAMERA_SIZE, "clearFlags": "Nothing", "depth": 1}]},
        node("TimeLabel", rect(0, -84, 240, 56, (0.5, 1)), [text("", 44, WHITE)]),
        progress_bar(),
    ] + labels() + top_right() + [
        # The cars' place labels after the plates, so that a car climbing under one keeps its label.
        node("FORNUMBER", stretch()),
        # The rocket's target: shown and placed by each report of the player's weapon.
        node("Target", rect(0, 0, 64, 64), [dict(image("hud/target"), enabled=False),
                                            {"type": "Target", "MyCam": NAME + "/Camera"}]),
        node("Messages", rect(0, 150, 600, 100)),
        countdown(),
        node("InterfacePanel", stretch(), children=panel_layouts + [pause_button()], active=False),
    ] + overlays + [revive]
    return {
        "name": NAME,
        "rect": {},
        "components": [
            {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": NAME + "/Camera",
             "planeDistance": PLANE_DISTANCE, "sortingOrder": 10},
            *canvas_scaler(),
            {"type": "InterfaceModel", "view": NAME},
            view,
            {"type": "ControllsMessenger", "buttonsTurbo": refs["Turbo"], "buttonsRocket": refs["Rocket"],
             "rotateLeft": refs["Left"], "rotateRight": refs["Right"]},
            {"type": "LablesControll", "HealthSlider": NAME + "/HealthRow/Fill", "TurboSlider": NAME + "/TurboRow/Fill",
             "RocketsLable": NAME + "/RocketsRow/Count"},
            {"type": "interfacesLocalizator", "textsToLocalize": []},
        ],
        "children": children,
    }


# ---------------------------------------------------------------- motion

def curve(path, prop, keys, ease="EaseOut"):
    return {"path": path, "property": prop, "ease": ease, "keys": [{"time": t, "value": v} for t, v in keys]}


ANIMATIONS = {
    # Each number of the countdown pops in large and settles.
    "hud_count": {"length": 0.8, "curves": [curve("", "scale", [(0, [1.8, 1.8]), (0.25, [0.95, 0.95]),
                                                                 (0.4, [1, 1]), (0.8, [1, 1])])]},
    # A bonus message grows in, holds and fades as it rises.
    "hud_message": {"length": 1.1, "curves": [
        curve("", "scale", [(0, [0.3, 0.3]), (0.18, [1.15, 1.15]), (0.3, [1, 1]), (1.1, [1, 1])]),
        curve("", "alpha", [(0, 0), (0.12, 1), (0.8, 1), (1.1, 0)], ease="Linear"),
    ]},
}


# ---------------------------------------------------------------- the check scenes

FIXTURE = os.path.join(ROOT, "tests", "fixtures", "race-ui")
CHECK_LENGTH = 200
# The check level's ground: the test level's look over gentle rises, so that a scripted run keeps
# its wheels down. (x, y, slope) knots.
CHECK_KNOTS = [(-40, 0, 0), (20, 0, 0), (45, 2.5, 0), (70, 0, 0), (110, 0, 0), (135, 3, 0), (160, 0, 0),
               (260, 0, 0)]
# What the check level keeps of the test level: its camera, markers and effects; the rest is laid here.
KEPT = {"Main Camera", "Start", "Finish", "_endWall", "EffectsPool", "Windmill"}


def ground_at(x):
    """The height of the check level's ground near x (straight between knots: close enough to place
    pick-ups above it)."""
    for (x0, y0, _), (x1, y1, _) in zip(CHECK_KNOTS, CHECK_KNOTS[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / float(x1 - x0)
    return 0


def check_scene(track, crash):
    objects = []
    for o in track["objects"]:
        if o["name"] not in KEPT:
            continue
        o = json.loads(json.dumps(o))
        if o["name"] == "Main Camera":
            for c in o.get("components", []):
                c.pop("car", None)
        elif o["name"] == "Finish":
            o["position"] = [CHECK_LENGTH, 0, 0]
        elif o["name"] == "_endWall":
            o["position"] = [CHECK_LENGTH + 38, 25, 0]
        objects.append(o)
    objects.append({"name": "Terrain", "children": [gen_world.segment_object(i, 1, CHECK_KNOTS, "BEZIER")
                                                    for i in range(len(CHECK_KNOTS) - 1)]})
    objects.append({"name": "RaceManager", "components": [{"type": "RaceManager"}]})
    pickups = [("Coin", x) for x in range(24, 200, 8)] + [("Nitro", 60), ("Rocket", 90), ("Health", 150)]
    for kind, x in pickups:
        objects.append({"name": "PickUp_%s_%d" % (kind, x), "template": kind,
                        "position": [x, round(ground_at(x) + 1.5, 3), 0]})
    for kind, x in (("balance", 30), ("nitro", 70), ("rocket", 120)):
        objects.append({"name": "TutorialTrigger_" + kind, "position": [x, 8, 0], "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [2, 40]},
            {"type": "TutorialTrigger", "typeTutorialTriger": kind}]})
    if crash:
        # A low kerb across the track half-way that takes the whole of the player car's health at a
        # touch; the opponents roll over it (a wall would stop them in the player's way).
        objects.append({"name": "CrashWall", "layer": "Ground", "position": [CHECK_LENGTH / 2, 0.2, 0], "components": [
            {"type": "BoxCollider2D", "size": [2, 0.4]},
            {"type": "Damager", "damage": 100000}]})
    return {"objects": objects}


def dump(data):
    return json.dumps(data, indent=1, ensure_ascii=False) + "\n"


def main(argv):
    out = generated.Output("tools/gen_hud.py", argv)
    out.put_text(os.path.join(CONTENT, "templates", NAME + ".json"), dump(template()))
    for name, data in sorted(ANIMATIONS.items()):
        out.put_text(os.path.join(CONTENT, "animations", name + ".json"), dump(data))
    with open(os.path.join(CONTENT, "scenes", "TestTrack.json"), encoding="utf-8") as f:
        track = json.load(f)
    for name, crash in (("RaceUiCheck", False), ("RaceUiCrash", True)):
        out.put_text(os.path.join(FIXTURE, "scenes", name + ".json"), dump(check_scene(track, crash)))
    code = out.finish()
    if not out.check and code == 0:
        print("wrote %s, %d clips" % (NAME, len(ANIMATIONS)))
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
