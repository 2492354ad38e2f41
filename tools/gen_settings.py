#!/usr/bin/python3
"""Writes the settings window of the level map and its pictures:

    tests/fixtures/settings/         "SettingsCheck", the window over the menu's backdrop (the cheat
                                     menu's headless run)
    templates/CanvasSettings.json    the gear button of the level map "Levels" (placed by tools/gen_map.py)
                                     and the window behind it: the main panel (music, sound, controls,
                                     ghost car, language, credits, the consent question, erasing all
                                     progress), the controls panel (four layouts, each with its
                                     picture), the language panel (a flag per language of
                                     content/lang/languages.json) and the credits; every text is a key
                                     of content/lang
    sprites/settings/                the gear, the music, sound and ghost icons, the mute mark, the four
                                     layout pictures and the flags, each flag named by its language code

The window lays out 1280 x 720 canvas units; the frames and buttons are the "ui" collection of
tools/gen_sprites.py, whose drawing primitives draw the pictures here. Standard library only, the
same bytes every run:

    /usr/bin/python3 tools/gen_settings.py            # write everything
    /usr/bin/python3 tools/gen_settings.py --check    # exit 1 when a committed file differs
"""

import json
import math
import os
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import gen_sprites as gs  # noqa: E402
import generated  # noqa: E402
from ui_widgets import CREAM, GOLD, button, calls, canvas, image, node, rect, stretch, text  # noqa: E402

ROOT = os.path.dirname(TOOLS)
CONTENT = os.path.join(ROOT, "content")
ROOT_NAME = "CanvasSettings"
SI = ROOT_NAME  # the inspector sits on the root

WHITE = gs.hexc("ffffff")
INK = gs.INK


# ---------------------------------------------------------------- pictures

def icon_base(size=128, face="ff8a1e", rim="b04a08"):
    c = gs.Canvas(size, size)
    h = size / 2
    gs.draw(c, gs.circle(h, h + 4, h - 6), gs.hexc("000000", 0.35), soft=3)
    gs.draw(c, gs.circle(h, h, h - 6), gs.hexc(rim))
    gs.draw(c, gs.circle(h, h - 3, h - 12), lambda x, y: gs.mixc(gs.hexc(face), gs.hexc(rim), y / size * 0.6))
    return c


def gear():
    c = icon_base()
    teeth = [gs.rbox(64, 61, 9, 40, 3, angle=a) for a in (0, 45, 90, 135)]
    for t in teeth:
        gs.draw(c, t, CREAMC)
    gs.draw(c, gs.circle(64, 61, 30), CREAMC)
    gs.draw(c, gs.circle(64, 61, 12), gs.hexc("b04a08"))
    return c


def music():
    c = icon_base(face="1fb5a8", rim="0b6660")
    gs.draw(c, gs.ellipse(50, 82, 13, 10), CREAMC)
    gs.draw(c, gs.ellipse(86, 74, 13, 10), CREAMC)
    gs.draw(c, gs.capsules([(61, 82, 61, 36), (97, 74, 97, 28)], 4), CREAMC)
    gs.draw(c, gs.polygon([(57, 32), (101, 22), (101, 38), (57, 48)]), CREAMC)
    return c


def sound():
    c = icon_base(face="1fb5a8", rim="0b6660")
    gs.draw(c, gs.polygon([(34, 50), (50, 50), (70, 32), (70, 92), (50, 74), (34, 74)]), CREAMC)
    for r in (14, 28):
        sdf, box = gs.ring(70, 62, r, 6)
        gs.draw(c, ((lambda s: lambda x, y: max(s(x, y), 74 - x))(sdf), box), CREAMC)
    return c


def mute():
    c = gs.Canvas(128, 128)
    gs.draw(c, gs.capsules([(30, 98, 98, 30)], 9), gs.hexc("8a1010"))
    gs.draw(c, gs.capsules([(30, 98, 98, 30)], 6), gs.hexc("ff3b3b"))
    return c


def ghost():
    c = icon_base(face="7a5cff", rim="3b2a99")
    body = gs.polygon([(38, 96), (38, 58), (44, 40), (64, 32), (84, 40), (90, 58), (90, 96), (80, 88), (72, 96),
                       (64, 88), (56, 96), (48, 88)])
    gs.draw(c, body, gs.hexc("ffffff", 0.92))
    gs.draw(c, gs.ellipse(54, 58, 5, 7), INK)
    gs.draw(c, gs.ellipse(74, 58, 5, 7), INK)
    return c


def check():
    c = gs.Canvas(64, 64)
    gs.draw(c, gs.capsules([(14, 34, 27, 47), (27, 47, 51, 17)], 7), gs.hexc("0b6a2a"))
    gs.draw(c, gs.capsules([(14, 32, 27, 45), (27, 45, 51, 15)], 5), gs.hexc("7dff6a"))
    return c


def phone(c, cx, cy, angle=0.0):
    gs.draw(c, gs.rbox(cx, cy + 4, 92, 50, 14, angle), gs.hexc("000000", 0.35), soft=3)
    gs.draw(c, gs.rbox(cx, cy, 92, 50, 14, angle), gs.hexc("2a2238"))
    gs.draw(c, gs.rbox(cx, cy, 80, 40, 6, angle), lambda x, y: gs.ramp([(0, gs.hexc("7ec8ff")), (1, gs.hexc("ffd9a0"))], y / 128))


def pedal(c, cx, cy, face):
    gs.draw(c, gs.circle(cx, cy, 13), gs.hexc("000000", 0.4))
    gs.draw(c, gs.circle(cx, cy - 1, 11), gs.hexc(face))


def layout(kind):
    c = gs.Canvas(200, 128)
    phone(c, 100, 64, -12 if kind == "tilt" else 0)
    if kind == "left":
        pedal(c, 42, 82, "ff3b3b")
        pedal(c, 70, 82, "5ad45a")
    elif kind == "right":
        pedal(c, 130, 82, "ff3b3b")
        pedal(c, 158, 82, "5ad45a")
    elif kind == "tilt":
        for sx in (1, -1):
            sdf, box = gs.ring(100, 64, 58, 6)
            gs.draw(c, ((lambda s, k: lambda x, y: max(s(x, y), 30 - k * (x - 100)))(sdf, sx), box), gs.hexc("ffd23c"))
        gs.draw(c, gs.polygon([(150, 22), (168, 30), (150, 40)]), gs.hexc("ffd23c"))
        gs.draw(c, gs.polygon([(50, 106), (32, 98), (50, 88)]), gs.hexc("ffd23c"))
    else:
        pedal(c, 42, 82, "ff3b3b")
        pedal(c, 158, 82, "5ad45a")
        pedal(c, 42, 50, "ffd23c")
        pedal(c, 158, 50, "3b8cff")
    return c


def flag(code):
    w, h = 120, 80
    c = gs.Canvas(w, h)
    shape = gs.rbox(w / 2, h / 2, w / 2 - 4, h / 2 - 4, 10)
    inside = shape[0]

    def clip(paint):
        return lambda x, y: paint(x, y)

    def bands(colors, vertical=False):
        n = len(colors)

        def paint(x, y):
            t = (x - 4) / (w - 8) if vertical else (y - 4) / (h - 8)
            return gs.hexc(colors[max(0, min(n - 1, int(t * n)))])
        return paint

    field = {
        "ru-RU": bands(["ffffff", "1c3fa8", "d52b1e"]),
        "uk-UA": bands(["1f5fd1", "ffd500"]),
        "de-DE": bands(["1a1a1a", "dd0000", "ffce00"]),
        "fr-FR": bands(["1f3fa0", "ffffff", "e1242e"], True),
        "it-IT": bands(["129a48", "ffffff", "ce2b37"], True),
        "pl-PL": bands(["ffffff", "dc143c"]),
        "es-ES": lambda x, y: gs.hexc("ffc400" if 24 <= y < 56 else "c60b1e"),
        "en-US": lambda x, y: gs.hexc("b22234" if int((y - 4) / (72 / 7)) % 2 == 0 else "ffffff"),
        "tr-TR": lambda x, y: gs.hexc("e30a17"),
        "zh-CN": lambda x, y: gs.hexc("de2910"),
        "pt-BR": lambda x, y: gs.hexc("229e45"),
        "ja-JP": lambda x, y: gs.hexc("ffffff"),
        "ko-KR": lambda x, y: gs.hexc("ffffff"),
    }[code]
    gs.draw(c, gs.offset(shape, 0, 3), gs.hexc("000000", 0.35), soft=2)
    gs.draw(c, shape, gs.hexc("3a2a20"))
    gs.draw(c, gs.rbox(w / 2, h / 2, w / 2 - 7, h / 2 - 7, 8), clip(field))
    inner = gs.rbox(w / 2, h / 2, w / 2 - 7, h / 2 - 7, 8)[0]

    def within(s):
        sdf, box = s
        return (lambda x, y: max(sdf(x, y), inner(x, y))), box

    if code == "en-US":
        gs.draw(c, within(gs.rbox(30, 26, 27, 20, 0)), gs.hexc("3c3b6e"))
        for i in range(3):
            for j in range(2):
                gs.draw(c, gs.circle(16 + i * 14, 18 + j * 16, 2.5), WHITE)
    elif code == "tr-TR":
        moon = gs.circle(50, 40, 18)[0]
        cut = gs.circle(56, 40, 15)[0]
        gs.draw(c, ((lambda x, y: max(moon(x, y), -cut(x, y))), (30, 20, 70, 60)), WHITE)
        gs.draw(c, star(76, 40, 9), WHITE)
    elif code == "zh-CN":
        gs.draw(c, star(30, 28, 12), gs.hexc("ffde00"))
        for i, (sx, sy) in enumerate([(52, 14), (60, 24), (60, 36), (52, 46)]):
            gs.draw(c, star(sx, sy, 4), gs.hexc("ffde00"))
    elif code == "pt-BR":
        gs.draw(c, gs.polygon([(60, 12), (106, 40), (60, 68), (14, 40)]), gs.hexc("fedf00"))
        gs.draw(c, gs.circle(60, 40, 17), gs.hexc("002776"))
        gs.draw(c, within(gs.capsules([(44, 36), (76, 42)] and [(44, 36, 76, 42)], 2.5)), WHITE)
    elif code == "ja-JP":
        gs.draw(c, gs.circle(60, 40, 20), gs.hexc("bc002d"))
    elif code == "ko-KR":
        top = gs.circle(60, 40, 20)[0]
        gs.draw(c, ((lambda x, y: max(top(x, y), y - 40 + (x - 60) * 0.3)), (40, 20, 80, 60)), gs.hexc("cd2e3a"))
        gs.draw(c, ((lambda x, y: max(top(x, y), 40 - y - (x - 60) * 0.3)), (40, 20, 80, 60)), gs.hexc("0047a0"))
        for sx, sy in ((22, 18), (98, 18), (22, 62), (98, 62)):
            gs.draw(c, gs.capsules([(sx - 7, sy - 4, sx + 7, sy - 4), (sx - 7, sy + 1, sx + 7, sy + 1),
                                    (sx - 7, sy + 6, sx + 7, sy + 6)], 1.5), INK)
    # A glint over the top half, as on the game's other badges.
    gs.draw(c, within(gs.rbox(w / 2, 18, w / 2 - 10, 10, 6)), gs.hexc("ffffff", 0.18))
    return c


def star(cx, cy, r):
    points = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        k = r if i % 2 == 0 else r * 0.42
        points.append((cx + k * math.cos(a), cy + k * math.sin(a)))
    return gs.polygon(points)


CREAMC = gs.CREAM
LANGUAGES = [lang["code"] for lang in json.load(open(os.path.join(CONTENT, "lang", "languages.json"), encoding="utf-8"))]
LAYOUTS = ["left", "right", "tilt", "extra"]


def pictures():
    out = {"gear": gear(), "music": music(), "sound": sound(), "mute": mute(), "ghost": ghost(), "check": check()}
    for kind in LAYOUTS:
        out["layout_" + kind] = layout(kind)
    for code in LANGUAGES:
        out[code] = flag(code)
    return out


# ---------------------------------------------------------------- the window

def path(*names):
    return "/".join((ROOT_NAME,) + names)


VIEW = ("SettingsView",)
WINDOW = VIEW + ("Window",)
MAIN = WINDOW + ("SettingsPanel",)


def call(message, argument=None):
    return calls(SI, message, argument)


def caption(name, key, active):
    return node(name, rect(0, 232, 560, 70), [text(key, 46, GOLD)], active=active)


def wide_button(name, sprite, pos, key, message, children=None, argument=None, size=(400, 88), active=True):
    face = node("Text", rect(0, 4, size[0] - 40, size[1] - 16), [text(key, 32, CREAM)])
    onclick = call(message, argument) if message else None
    return button(name, sprite, pos, size, onclick, [face] + (children or []), sliced=True,
                  active=active, extra=[{"type": "PushBtn"}])


def toggle(name, pos, icon, message, group=None, size=(160, 160), picture_size=(112, 112), checkmark="mute"):
    mark = node("Mark", rect(0, 0, *picture_size), [image("settings/" + checkmark)])
    t = {"type": "Toggle", "isOn": False, "graphic": path(*TOGGLE_PATHS[name], "Mark"), "onValueChanged": call(message)}
    if group:
        t["group"] = group
    return node(name, rect(*pos, *size), [image("ui/card", sliced=True, raycast=True), t, {"type": "PushBtn"}],
                [node("Icon", rect(0, 0, *picture_size), [image("settings/" + icon, aspect=True)]), mark])


TOGGLE_PATHS = {
    "Music": MAIN + ("Music",),
    "Sound": MAIN + ("Sound",),
}


def main_panel():
    children = [
        toggle("Music", (-300, 100), "music", "MusicToggle"),
        toggle("Sound", (-120, 100), "sound", "SoundToggle"),
        button("Ghost", "ui/card", (60, 100), (160, 160), call("OnGhostButtonClick"),
               [node("Icon", rect(0, 14, 104, 104), [image("settings/ghost")]),
                node("GhostOnText", rect(0, -56, 150, 40), [text("ON", 28, "#7DFF6A")]),
                node("GhostOffText", rect(0, -56, 150, 40), [text("OFF", 28, "#FF6A6A")], active=False)],
               sliced=True, extra=[{"type": "PushBtn"}]),
        button("Language", "ui/card", (240, 100), (160, 160), call("OnLanguageButton"),
               [node("Flag", rect(0, 10, 120, 80), [image("en-US", aspect=True)])],
               sliced=True, extra=[{"type": "PushBtn"}]),
        wide_button("Controls", "ui/button_blue", (-220, -54), "CONTROLS", "ShowControlsSettings"),
        wide_button("Credits", "ui/button_purple", (220, -54), "CREDITS", "ShowCredits"),
        node("Reset", rect(-220, -160, 400, 88), None, [
             wide_button("ResetBtn", "ui/button_red", (0, 0), "RESET PROGRESS", "ShowConfirmResetBtns",
                         [node("ResetBtnText", rect(0, 4, 360, 72), None),
                          node("ClearedBtnText", rect(0, 4, 360, 72), [text("PROGRESS CLEARED", 30, CREAM)],
                               active=False)]),
             wide_button("ResetYesBtn", "ui/button_green", (-104, 0), "YES", "OnResetYesBtnClick", size=(192, 88),
                         active=False),
             wide_button("ResetNoBtn", "ui/button_red", (104, 0), "NO", "ShowResetBtn", size=(192, 88), active=False),
        ]),
        # The window wires this button to ShowWindow itself when it starts; a click message too
        # would open the consent question twice.
        wide_button("GDPR", "ui/button_orange", (220, -160), "ADS CONSENT", None, active=False),
        node("Policy", rect(0, -240, 800, 40), None, [
             button("Privacy", None, (-215, 0), (420, 40), call("OnPrivacyPolicyClick"),
                    [node("Text", rect(0, 0, 420, 40), [text("PRIVACY POLICY", 22, "#C8B8E8")])],
                    extra=[{"type": "PushBtn"}]),
             button("Terms", None, (215, 0), (420, 40), call("OnTermsOfUseClick"),
                    [node("Text", rect(0, 0, 420, 40), [text("TERMS OF USE", 22, "#C8B8E8")])],
                    extra=[{"type": "PushBtn"}]),
        ]),
    ]
    for link in children[-1]["children"]:
        link["components"][0]["color"] = "#00000000"  # a text link: the tap area has no face
    # The flags go by their bare names, which are the language codes the tap hands over.
    # The reset button's face text is its own object, so that "cleared" can take its place.
    children[6]["children"][0]["children"] = [c for c in children[6]["children"][0]["children"] if c["name"] != "Text"]
    children[6]["children"][0]["children"][0]["components"] = [text("RESET PROGRESS", 30, CREAM)]
    return node("SettingsPanel", rect(0, -20, 900, 520), None, children)


def controls_panel():
    kids = []
    for i, kind in enumerate(LAYOUTS):
        name = kind.capitalize() + "Controlls"
        TOGGLE_PATHS[name] = WINDOW + ("ControlsPanel", name)
        t = toggle(name, (-330 + i * 220, 20), "layout_" + kind, "ChangeControls", size=(200, 220),
                   picture_size=(180, 116), checkmark="check")
        # The toggle only shows the stored layout; the tap is a button that stores the layout and
        # sets the four toggles again (a toggle's own event would also fire for the ones turned off).
        t["components"][1] = {"type": "Toggle", "isOn": False, "interactable": False, "transition": "None",
                              "graphic": path(*TOGGLE_PATHS[name], "Mark")}
        t["components"].insert(2, {"type": "Button", "onClick": call("ChangeControls", str(i)) + call("ShowControlsSettings")})
        t["children"][1]["rect"] = rect(70, 80, 56, 56)
        t["children"].append(node("Name", rect(0, -86, 200, 40), [text(kind.upper() if kind != "extra" else "BUTTONS", 26, CREAM)]))
        kids.append(t)
    return node("ControlsPanel", rect(0, -20, 900, 520), None, kids, active=False)


def language_panel():
    kids = []
    for i, code in enumerate(LANGUAGES):
        row, col = divmod(i, 5)
        kids.append(node(code, rect(-320 + col * 160, 130 - row * 120, 132, 88),
                         [image(code, raycast=True), {"type": "SetLanguageButton"}, {"type": "PushBtn"}]))
    return node("LanguagePanel", rect(0, -20, 900, 520), None, kids, active=False)


# The game's makers and the libraries the game ships with, with their licences. Every line but the
# game's name is a key of content/lang.
CREDITS = [
    ("GRAVELRUSH", 40, GOLD),
    ("MADE BY THE GRAVELRUSH TEAM", 28, CREAM),
    ("CODE, CARS, TRACKS, PICTURES AND SOUNDS", 24, "#C8B8E8"),
    ("BUILT WITH", 30, GOLD),
    ("SDL2, SDL2_IMAGE, SDL2_MIXER, SDL2_TTF - ZLIB LICENCE", 22, CREAM),
    ("BOX2D, PUGIXML, NLOHMANN JSON - MIT LICENCE", 22, CREAM),
    ("SQLITE - PUBLIC DOMAIN", 22, CREAM),
    ("LIBCURL - CURL LICENCE", 22, CREAM),
    ("DEJAVU FONTS - BITSTREAM VERA LICENCE", 22, CREAM),
    ("THANK YOU FOR PLAYING!", 28, GOLD),
]
NOT_KEYS = {"GRAVELRUSH"}


def credits_panel():
    # Below the window's header, one line every 44 units.
    lines = [node("Line%d" % i, rect(0, 168 - i * 44, 860, 44), [text(t, s, c)]) for i, (t, s, c) in enumerate(CREDITS)]
    tap = node("Tap", rect(0, 0, 900, 520), [image(None, "#00000000", raycast=True), {"type": "Button", "onClick": call("OcCreditsClick") + call("ActivateCheatCounter")}])
    return node("CreditsPanel", rect(0, -20, 900, 520), None, [tap] + lines, active=False)


# Camera canvases of the map: its gallery draws at 0 and its window layer at 10.
GEAR_ORDER = 5
SHOWN_ORDER = 40


def template():
    window = node("Window", rect(0, -10, 1000, 620), [image("ui/panel", sliced=True, raycast=True)], [
        node("Header", rect(0, 232, 620, 96), [image("ui/header", sliced=True)]),
        caption("settingsCaption", "SETTINGS", True),
        caption("creditsCaption", "CREDITS", False),
        caption("controlsCaption", "CONTROLS", False),
        caption("languageCaption", "LANGUAGE", False),
        main_panel(), controls_panel(), language_panel(), credits_panel(),
        button("Back", "ui/close", (462, 272), (96, 96), call("OnBackBtnClick"), extra=[{"type": "PushBtn"}]),
    ])
    # The gear sits on a low camera canvas, under the map's windows (which cover it and take its
    # taps); the open window lifts the canvas over them.
    view = node("SettingsView", stretch(), [image(None, "#05030CC8", raycast=True),
                                            {"type": "CanvasOrderWhileShown", "shownOrder": SHOWN_ORDER}], [window], active=False)
    # In the map's bottom row, in line with its video buttons: the cells' stars and cups above it
    # keep clear of it wherever the map stands.
    gear_button = button("Gear", "settings/gear", (-58, 46), (82, 82), call("ShowSettingsView"),
                         extra=[{"type": "PushBtn"}])
    gear_button["rect"].update({"anchorMin": [1, 0], "anchorMax": [1, 0]})
    inspector = {"type": "SettingsInspector",
                 "SettingsView": path(*VIEW), "SettingsPanel": path(*MAIN),
                 "CreditsPanel": path(*WINDOW, "CreditsPanel"), "LanguagePanel": path(*WINDOW, "LanguagePanel"),
                 "ControlsPanel": path(*WINDOW, "ControlsPanel"),
                 "musicToggleUI": path(*MAIN, "Music"), "soundToggleUI": path(*MAIN, "Sound"),
                 "settingsCaption": path(*WINDOW, "settingsCaption"), "creditsCaption": path(*WINDOW, "creditsCaption"),
                 "controlsCaption": path(*WINDOW, "controlsCaption"), "languageCaption": path(*WINDOW, "languageCaption"),
                 "ResetBtn": path(*MAIN, "Reset", "ResetBtn"),
                 "ResetBtnText": path(*MAIN, "Reset", "ResetBtn", "ResetBtnText"),
                 "ClearedBtnText": path(*MAIN, "Reset", "ResetBtn", "ClearedBtnText"),
                 "ResetYesBtn": path(*MAIN, "Reset", "ResetYesBtn"), "ResetNoBtn": path(*MAIN, "Reset", "ResetNoBtn"),
                 "GhostOnText": path(*MAIN, "Ghost", "GhostOnText"), "GhostOffText": path(*MAIN, "Ghost", "GhostOffText"),
                 "RightControlls": path(*WINDOW, "ControlsPanel", "RightControlls"),
                 "LeftControlls": path(*WINDOW, "ControlsPanel", "LeftControlls"),
                 "TiltControlls": path(*WINDOW, "ControlsPanel", "TiltControlls"),
                 "ExtraControlls": path(*WINDOW, "ControlsPanel", "ExtraControlls"),
                 "languageFlag": path(*MAIN, "Language", "Flag"),
                 "btnGDPR": path(*MAIN, "GDPR"),
                 "flagSprites": list(LANGUAGES)}
    root = canvas(ROOT_NAME, GEAR_ORDER, [inspector, {"type": "CanvasOnMainCamera"}], [gear_button, view])
    root["components"].append({"type": "LocalizationObjectReferences", "Pairs": text_pairs(root)})
    return root


def text_pairs(root):
    """A pair for every text of the window: its content is its key (content/lang)."""
    pairs = []

    def walk(o, names):
        names = names + (o["name"],)
        for c in o.get("components") or []:
            if c.get("type") == "Text" and c.get("text") and c["text"] not in NOT_KEYS:
                pairs.append({"StringKey": c["text"], "UITextReference": "/".join(names)})
        for child in o.get("children") or []:
            walk(child, names)
    walk(root, ())
    return pairs


def check_scene():
    """The window over the menu's backdrop, for the developer tools' headless run."""
    backdrop = canvas("Map", 0, [{"type": "CanvasOnMainCamera"}], [node("Backdrop", stretch(), [image("locations/backdrop")])])
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
              "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#000000"}]}
    return {"objects": [camera, backdrop, {"template": ROOT_NAME}]}


def outputs():
    files = {}
    files[os.path.join(ROOT, "tests", "fixtures", "settings", "scenes", "SettingsCheck.json")] = \
        (json.dumps(check_scene(), indent=1) + "\n").encode("utf-8")
    for name, pic in pictures().items():
        files[os.path.join(CONTENT, "sprites", "settings", name + ".png")] = gs.png_bytes(pic)
    tpl = template()
    files[os.path.join(CONTENT, "templates", ROOT_NAME + ".json")] = (json.dumps(tpl, indent=1, ensure_ascii=False) + "\n").encode("utf-8")
    return files


def main(argv):
    out = generated.Output("tools/gen_settings.py", argv)
    for p, data in sorted(outputs().items()):
        out.put(p, data)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
