"""The race canvas's two overlays, laid over the race display by tools/gen_hud.py (standard library
only): the first race's lessons and the revive offer.

    tutorial_overlays(layouts)  -> [the "Tutorial" object]: the dimming, the lessons' texts, the
                                   tilted phone, and per control layout its copies of the buttons a
                                   lesson asks for (the turn buttons, the nitro, the fire button),
                                   each behind a glow with a hand pointing at it
    revive_window()             -> the "Revive" object: the offer's window with its countdown ring

`layouts` maps each control layout of the race display to its button nodes by name ("Left",
"Right", "Turbo", "Rocket"), as the display generator writes them (tools/gen_hud.py `layouts`), so
the copies take each button's place and look, without its behaviour. A layout without a button has
no copy for that lesson (the tilt layout turns by tilting); the display's extra layout has no overlay (the
right-handed one serves it). Texts hold their language key; each overlay carries a localizator
that translates its own texts.
"""

import copy
import json
import os

from ui_widgets import CREAM, WHITE, image, node, rect, stretch

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CANVAS = "CanvasHUD"

LAYOUTS = ("LeftHandControlls", "RightHandControlls", "TiltControlls")
# A lesson's group: its field in the component and the display's buttons it copies.
LESSONS = (("Balance", "controlButtons", ("Left", "Right")), ("Nitro", "nitroButtons", ("Turbo",)),
           ("Rocket", "rocketButtons", ("Rocket",)))


def text(value, size, color=WHITE, align="MiddleCenter", wrap=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "fontStyle": "Bold",
         "raycastTarget": False}
    if wrap:
        c["wrap"] = True
    return c


def _keys():
    with open(os.path.join(ROOT, "content", "lang", "en-US.json"), encoding="utf-8") as f:
        return set(json.load(f))


def _localized(tree, base):
    """The paths of the texts under `tree` (at `base`) that show a language key."""
    keys = _keys()
    found = []

    def walk(n, path):
        me = path + "/" + n["name"]
        if any(c.get("type") == "Text" and c.get("text") in keys for c in n.get("components", [])):
            found.append(me)
        for child in n.get("children", []):
            walk(child, me)

    walk(tree, base)
    return found


def _localizer(tree, base):
    tree["components"].append({"type": "interfacesLocalizator", "textsToLocalize": _localized(tree, base)})


# ---------------------------------------------------------------- the lessons

def _look(n):
    """A button node's look alone: its images and texts, none taking a tap."""
    out = {"name": n["name"], "rect": copy.deepcopy(n.get("rect", {}))}
    if n.get("active") is False:
        out["active"] = False
    comps = []
    for c in n.get("components", []):
        if c.get("type") in ("Image", "Text"):
            c = copy.deepcopy(c)
            c["raycastTarget"] = False
            comps.append(c)
    if comps:
        out["components"] = comps
    kids = [_look(k) for k in n.get("children", [])]
    if kids:
        out["children"] = kids
    return out


def _copy_of(role, n):
    """The lesson's copy of a display button: where it is and how it looks, pressable, pulsing,
    behind a glow, the hand pointing at it from above."""
    look = _look(n)
    r = look["rect"]
    w, h = r.get("sizeDelta", [140, 140])
    comps = look.get("components", [])
    if comps and comps[0].get("type") == "Image":
        comps[0]["raycastTarget"] = True
    else:
        comps.insert(0, image(color="#FFFFFF00", raycast=True))
    look["components"] = comps + [{"type": "Button"},
                                  {"type": "Animator", "controller": "button_pulse", "updateMode": "UnscaledTime"}]
    glow = copy.deepcopy(r)
    glow["sizeDelta"] = [w * 1.7, h * 1.7]
    hand = copy.deepcopy(r)
    x, y = r.get("anchoredPosition", [0, 0])
    # The hand points down at the button from just above it.
    hand["anchoredPosition"] = [x, y + h * 0.5 + 60]
    hand["sizeDelta"] = [110, 110]
    name = role
    return [node("Glow" + name, glow, [image("tutorial/glow")]), dict(look, name=name),
            node("Hand" + name, hand, [image("tutorial/hand", aspect=True)])]


def _lesson_text(name, key, y=190):
    return node(name, rect(0, y, 900, 120), [image("ui/card", sliced=True)], [
        node("Text", rect(0, 0, 860, 104), [text(key, 38, CREAM, wrap=True)]),
    ], active=False)


def tutorial_overlays(layouts):
    path = CANVAS + "/Tutorial"
    fields = {"type": "TutorialInterface", "transperent": path + "/Transperent",
              "controlButtons": [], "nitroButtons": [], "rocketButtons": []}
    kids = [node("Transperent", stretch(), [image(color="#0B0714B4", raycast=True)], active=False)]
    texts = (("TextBalance", "BALANCE THE CAR IN THE AIR WITH THESE BUTTONS"),
             ("TextNitro", "PRESS NITRO TO SPEED UP"), ("TextRocket", "PRESS FIRE TO LAUNCH A ROCKET"))
    for name, key in texts:
        kids.append(_lesson_text(name, key))
        fields["text" + name[4:]] = path + "/" + name
    kids.append(_lesson_text("TextTilt", "TILT THE PHONE TO BALANCE THE CAR IN THE AIR", y=230))
    fields["textTilt"] = path + "/TextTilt"
    kids.append(node("ImageTilt", rect(0, -30, 450, 325), [image("tutorial/phone_tilt", aspect=True)], active=False))
    fields["imageTilt"] = path + "/ImageTilt"
    for layout in LAYOUTS:
        buttons = layouts.get(layout, {})
        groups = []
        for lesson, field, roles in LESSONS:
            parts = [p for role in roles if role in buttons for p in _copy_of(role, buttons[role])]
            if not parts:
                continue
            # The glows go under every copy of the group.
            parts.sort(key=lambda p: 0 if p["name"].startswith("Glow") else 1 if not p["name"].startswith("Hand") else 2)
            groups.append(node(lesson, stretch(), None, parts, active=False))
            fields[field].append(path + "/" + layout + "/" + lesson)
        kids.append(node(layout, stretch(), None, groups))
        fields[layout] = path + "/" + layout
    tree = node("Tutorial", stretch(), [fields], kids)
    _localizer(tree, CANVAS)
    return [tree]


# ---------------------------------------------------------------- the revive offer

def revive_window():
    path = CANVAS + "/Revive"
    window = path + "/Window"
    panel = window + "/Panel"
    timer = panel + "/Timer"
    tree = node("Revive", stretch(), [{
        "type": "ReviveControllerForUI", "Window": window, "_close": panel + "/Close", "_video": panel + "/Video",
        "Text_timer": timer + "/Text", "Fill": timer + "/Fill", "TimeToDie": 5}], [
        node("Window", stretch(), [image(color="#0B0714B8", raycast=True)], [
            node("Panel", rect(0, -16, 700, 500), [image("ui/panel", sliced=True)], [
                node("Plate", rect(0, 244, 500, 96), [image("ui/header", sliced=True)], [
                    node("Title", rect(0, 4, 480, 80), [text("SECOND CHANCE!", 46)])]),
                node("Wreck", rect(-120, 60, 380, 208), [image("revive/wreck", aspect=True)]),
                node("Timer", rect(190, 60, 190, 190), [image("revive/timer_back")], [
                    node("Fill", rect(0, 0, 190, 190), [{
                        "type": "Image", "sprite": "revive/timer_fill", "imageType": "Filled",
                        "fillMethod": "Radial360", "fillOrigin": 2, "fillClockwise": False, "raycastTarget": False}]),
                    node("Text", rect(0, 0, 150, 50), [text("00:05:00", 30, WHITE)]),
                ]),
                node("Message", rect(0, -92, 620, 70), [text("WATCH A VIDEO AND CARRY ON RACING!", 30, CREAM, wrap=True)]),
                node("Video", rect(0, -180, 380, 104), [image("ui/button_green", sliced=True, raycast=True),
                                                        {"type": "Button"},
                                                        {"type": "Animator", "controller": "button_pulse",
                                                         "updateMode": "UnscaledTime"}], [
                    node("Icon", rect(-126, 2, 80, 60), [image("ui/video", aspect=True)]),
                    node("Label", rect(36, 2, 250, 80), [text("REVIVE", 40)]),
                ]),
                node("Close", rect(318, 218, 88, 88), [image("ui/close", raycast=True), {"type": "Button"}]),
            ]),
        ], active=False),
    ])
    _localizer(tree, CANVAS)
    return tree
