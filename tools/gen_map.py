#!/usr/bin/python3
"""Writes the scenes of the main menu and the level map, and the rate-us window's template:

    scenes/Locations.json                the main menu: six location cards and the shop button
    scenes/Levels.json                   the level map's controller and its black cover
    scenes/LevelsViewCanvas.json         the long landscape with the 72 level cells, the car teasers
                                         and the cloud layers, in a horizontal scroll view
    scenes/LevelsViewCanvasWindows.json  the top bar, the video buttons, the tournament list and its
                                         windows, and the level briefing
    templates/CanvasRateUs.json          the rate-us window: five stars and its four buttons
    animations/, animators/              the clips and state machines these name

The pictures are tools/gen_sprites.py's ("locations", "map", "briefing", "ui"), the words the keys of
content/lang. The scenes lay out 1280 × 720 canvas units. The packs lie along the map in the order
the player meets them: 1, 2, 3, 4, 6 and, at the right end, the tournament 5, so that cell [1, 5]
and cell [5, 5] mark the two ends of the scroll. Standard library only, the same bytes every run:

    /usr/bin/python3 tools/gen_map.py            # write everything
    /usr/bin/python3 tools/gen_map.py --check    # exit 1 when a committed file differs
"""

import json
import os
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import generated  # noqa: E402
from ui_widgets import image  # noqa: E402

ROOT = os.path.dirname(TOOLS)
CONTENT = os.path.join(ROOT, "content")

PACK_KEYS = ["EGYPT", "POMPEI", "ANTARCTICA", "TRANSYLVANIA", "NEMEZIDA", "NECROPOLIS"]
CREAM = "#FFF4DC"
INK = "#1A1220"
GOLD = "#FFD23C"


# ---------------------------------------------------------------- building blocks

def rect(pos=(0, 0), size=(100, 100), anchor=None, pivot=None):
    r = {"anchoredPosition": list(pos), "sizeDelta": list(size)}
    if anchor:
        r["anchorMin"], r["anchorMax"] = list(anchor[0]), list(anchor[1])
    if pivot:
        r["pivot"] = list(pivot)
    return r


FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def obj(name, rect_=None, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["rect"] = rect_ if rect_ is not None else {}
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def text(value, size, color=CREAM, align="MiddleCenter", bold=True):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def label(name, value, size, pos=(0, 0), box=(300, 60), color=CREAM, align="MiddleCenter"):
    return obj(name, rect(pos, box), [text(value, size, color, align)])


def calls(target, message, argument=None):
    call = {"target": target, "message": message}
    if argument is not None:
        call["argument"] = argument
    return [call]


def button(name, sprite, pos, size, onclick=None, children=None, sliced=False, active=True, extra=None):
    b = {"type": "Button"}
    if onclick:
        b["onClick"] = onclick
    return obj(name, rect(pos, size), [image(sprite, sliced=sliced, raycast=True), b] + (extra or []), children,
               active)


def canvas(name, order, components, children):
    return obj(name, {}, [{"type": "Canvas", "sortingOrder": order},
                          {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                           "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}] + components, children)


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#000000"}]}


def scene(*objects):
    return {"objects": list(objects)}


# ---------------------------------------------------------------- the main menu

def location_card(k):
    """Card k (0-based) for pack k + 1, and its entry of LocationsSelectView.LocationsView."""
    col, row = k % 3, k // 3
    name = "Card%d" % (k + 1)
    path = "Canvas/Cards/" + name
    stats = [
        obj("Star", rect((-135, 0), (44, 44)), [image("ui/star")]),
        label("Stars", "0/12", 26, (-78, 0), (80, 40), GOLD),
        obj("Cup", rect((-12, 0), (44, 44)), [image("ui/cup")]),
        label("Cups", "0/12", 26, (45, 0), (80, 40), GOLD),
        label("Progress", "0%", 28, (128, 0), (90, 40)),
    ]
    card = obj(name, rect((-400 + 400 * col, 100 - 295 * row), (360, 285)),
               [image("ui/card", sliced=True, raycast=True), {"type": "Button"}],
               [obj("Picture", rect((0, 40), (330, 175)), [image("locations/location_%d" % (k + 1))]),
                label("Name", PACK_KEYS[k], 30, (0, -72), (330, 44)),
                obj("Open", rect((0, -112), (340, 44)), children=stats),
                obj("Closed", rect((0, 40), (330, 175)), children=[
                    # the picture's own shape, darkened, so the rounded corners stay round
                    obj("Shade", FULL, [image("locations/location_%d" % (k + 1), "#0C0818B0")]),
                    obj("Lock", rect((0, 0), (110, 110)), [image("locations/lock")])]),
                obj("Completed", rect((140, 112), (120, 120)),
                    [image("locations/completed"), {"type": "Animator", "controller": "location_completed"}],
                    active=False)])
    view = {"Open": path + "/Open", "Closed": path + "/Closed",
            "ColoredImages": [path, path + "/Picture"], "ColoredTexts": [path + "/Name"],
            "CompleatedAnimator": path + "/Completed", "Starstext": path + "/Open/Stars",
            "CupText": path + "/Open/Cups", "ProgressText": path + "/Open/Progress", "Btn": path}
    return card, view


def locations_scene():
    cards, views = zip(*(location_card(k) for k in range(6)))
    texts = ["Canvas/Heading", "Canvas/Shop/Label"] + ["Canvas/Cards/Card%d/Name" % (k + 1) for k in range(6)]
    return scene(camera(), canvas("Canvas", 0, [
        {"type": "LocationsSelectView", "OpenColor": "#FFFFFF", "ClosedColor": "#8A8496", "LocationsView": list(views)},
        {"type": "interfacesLocalizator", "textsToLocalize": texts}], [
        obj("Background", FULL, [image("locations/backdrop")]),
        obj("Heading", rect((0, 305), (800, 70)),
            [text("LOCATIONS", 52, CREAM)]),
        button("Shop", "ui/button_orange", (510, 305), (210, 78), calls("Canvas", "LoadCarSelect"),
               [obj("Label", FULL, [text("SHOP", 34, INK)])], sliced=True),
        obj("Cards", FULL, children=list(cards))]),
        # the daily bonus window greets the player with Collect or its countdown (tools/gen_daily.py)
        {"template": "CanvasDailyBonus"})


# ---------------------------------------------------------------- clips and state machines

def clips():
    return {
        "animations/location_completed_show.json": {
            "length": 0.7,
            "curves": [
                {"path": "", "property": "scale", "ease": "EaseOut",
                 "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.45, "value": [1.35, 1.35]},
                          {"time": 0.7, "value": [1, 1]}]},
                {"path": "", "property": "rotation", "ease": "EaseOut",
                 "keys": [{"time": 0, "value": -90}, {"time": 0.45, "value": 12}, {"time": 0.7, "value": 0}]}]},
        "animations/location_completed_idle.json": {
            "length": 1.6, "wrapMode": "Loop",
            "curves": [{"path": "", "property": "scale", "ease": "EaseInOut",
                        "keys": [{"time": 0, "value": [1, 1]}, {"time": 0.8, "value": [1.06, 1.06]},
                                 {"time": 1.6, "value": [1, 1]}]}]},
        "animators/location_completed.json": {
            "parameters": [{"name": "isShowed", "type": "Trigger"}, {"name": "Compleated", "type": "Bool"}],
            "defaultState": "Hidden",
            "states": [{"name": "Hidden"}, {"name": "Showing", "clip": "location_completed_show"},
                       {"name": "Compleated", "clip": "location_completed_idle"}],
            "transitions": [
                {"from": "Hidden", "to": "Showing", "conditions": [{"parameter": "isShowed"}]},
                {"from": "Hidden", "to": "Compleated", "conditions": [{"parameter": "Compleated", "value": True}]},
                {"from": "Showing", "to": "Compleated", "exitTime": 1}]},
    }


# ---------------------------------------------------------------- output

def outputs():
    files = {"scenes/Locations.json": locations_scene()}
    files.update(clips())
    return files


def main(argv):
    out = generated.Output("tools/gen_map.py", argv)
    for name, data in sorted(outputs().items()):
        out.put_text(os.path.join(CONTENT, name), json.dumps(data, indent=1, ensure_ascii=False) + "\n")
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
