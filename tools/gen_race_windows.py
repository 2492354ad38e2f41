#!/usr/bin/python3
"""Writes the race windows' template and its motion:

    content/templates/CanvasWindow.json   the canvas: pause and result windows over one frame, the
                                          briefing, the rocket-booster offer
    content/animators/booster_window.json, result_mark.json, result_bonus.json, button_pulse.json
    content/animations/booster_window.json, result_mark.json, result_bonus.json, button_pulse.json
    tests/fixtures/race-windows/scenes/RaceWindowsBooster.json, RaceWindowsPause.json,
    RaceWindowsResult.json                check scenes that open one window over the test track
                                          (the docs' screenshots)

The pictures come from tools/gen_sprites.py (collections race_windows, ui and the level map
briefing's mission pictures). Texts hold their
language key and are translated when the canvas starts. Regenerate (from the repository root):

    /usr/bin/python3 tools/gen_race_windows.py
    /usr/bin/python3 tools/gen_race_windows.py --check  # exit 1 when a committed file differs
"""

import json
import os
import sys

import generated
from ui_widgets import CREAM, GOLD, WHITE, canvas_scaler, image, node, picture, rect, stretch

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
NAME = "CanvasWindow"

# Texts that show their key until the canvas translates them.
LOCALIZED = []


# ---------------------------------------------------------------- building blocks

def text(value, size, color=WHITE, bold=True, align="MiddleCenter", wrap=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    if wrap:
        c["wrap"] = True
    return c


def label(name, r, key, size, color=WHITE, path=None, **kw):
    """A text that shows the word of `key` in the player's language."""
    if path:
        LOCALIZED.append(path + "/" + name)
    return node(name, r, [text(key, size, color, **kw)])


def button(name, path, x, y, w, h, face, caption=None, icon=None, message=None, active=True, extra=None,
           children=None, caption_size=30, snug=False):
    """A pressable face with an icon on its left and a caption; `message` goes to the canvas. A snug
    button keeps a smaller icon close to its left end, leaving the caption more room."""
    me = path + "/" + name
    comps = [image("ui/" + face, sliced=True, raycast=True), {"type": "Button"}]
    if message:
        comps[1]["onClick"] = [{"target": NAME, "message": message}]
    comps += extra or []
    kids = []
    # the icon's size and centre from the left end; the caption's room is what the icon leaves
    icon_size, icon_x, room, label_x = (44, 34, 70, 25) if snug else (56, 44, 96, 30)
    if icon:
        kids.append(picture("Icon", icon, -w / 2 + icon_x, 2, icon_size, icon_size))
    if caption is not None:
        kids.append(label("Label", rect(label_x if icon else 0, 2, w - (room if icon else 30), h - 16), caption,
                          caption_size, path=me))
    kids += children or []
    return node(name, rect(x, y, w, h), comps, kids, active)


def pulse_animator():
    return {"type": "Animator", "controller": "button_pulse", "updateMode": "UnscaledTime", "enabled": False}


# ---------------------------------------------------------------- the frame behind pause and result

LOCATION_SPRITES = ["race_windows/location_%d" % p for p in range(1, 7)] + ["race_windows/result_back"]
BANNER = (0, 118, 760, 236)


def mission_set(name, path, tournament):
    """The mission pictures of one set (the level map briefing's); the tournament's has its own
    night badges and one boss, the race's own a boss per pack at the pack's number."""
    me = path + "/" + name
    kinds = ["Coins", "Flips", "Kills", "Place", "Time", "Ram", "Obstacles"]
    suffix = "_5" if tournament else ""
    kids = [picture(k, "briefing/%s%s" % (k.lower(), suffix), 0, 0, 120, 120, active=False) for k in kinds]
    bosses = ["briefing/boss_5"] if tournament else [None] + ["briefing/boss_%d" % p for p in range(1, 6)] + [
        "race_windows/boss_6"]
    kids += [picture("Boss%d" % i, s, 0, 0, 120, 120, active=False) for i, s in enumerate(bosses) if s]
    refs = {k: me + "/" + k for k in kinds}
    refs["Boss"] = [me + "/Boss%d" % i if s else None for i, s in enumerate(bosses)]
    return node(name, rect(-300, -70, 120, 120), children=kids), refs


def default_window():
    path = NAME + "/DefaultWindow"
    locations = node("Locations", rect(*BANNER), children=[
        picture("Location%d" % (i + 1), s, 0, 0, 760, 236, active=(i == 0)) for i, s in enumerate(LOCATION_SPRITES)])
    normal, normal_refs = mission_set("MissionImages", path, False)
    tournament, tournament_refs = mission_set("MissionImagesNEW", path, True)
    window = node("DefaultWindow", stretch(), [image(color="#0B0714B0", raycast=True)], [
        node("Frame", rect(0, -6, 860, 620), [image("ui/panel", sliced=True)]),
        locations,
        node("BannerRim", rect(BANNER[0], BANNER[1], BANNER[2] + 10, BANNER[3] + 10),
             [image("race_windows/banner_rim", sliced=True)]),
        normal,
        tournament,
        node("CaptionPlate", rect(0, 292, 440, 96), [image("ui/header", sliced=True)], [
            node("Caption", rect(0, 4, 420, 80), [text("PAUSE", 54, WHITE)])]),
    ], active=False)
    return window, normal_refs, tournament_refs


# ---------------------------------------------------------------- the pause window

def goal_line(name, path, y, icon, key, text_name):
    me = path + "/" + name
    return node(name, rect(70, y, 600, 64), [image("ui/card", sliced=True)], [
        picture("Icon", icon, -262, 0, 52, 52),
        label(text_name, rect(30, 0, 500, 56), key, 28, CREAM, path=None, align="MiddleLeft"),
    ]), me + "/" + text_name


def pause_window():
    path = NAME + "/PauseWindow"
    cup_line, cup_text = goal_line("CupLine", path, -36, "ui/cup", "WIN THE RACE", "CUPText")
    star_line, star_text = goal_line("StarLine", path, -108, "ui/star", "COLLECT * COINS", "STARText")
    window = node("PauseWindow", stretch(), children=[
        node("LocationRibbon", rect(0, 22, 560, 58), [image("race_windows/ribbon", sliced=True)]),
        node("LocationText", rect(0, 24, 540, 50), [text("LEVEL 1 - EGYPT", 32, WHITE)]),
        cup_line,
        star_line,
        node("ChalengsPause", rect(70, -72, 600, 136), [image("ui/card", sliced=True)], [
            label("Title", rect(0, 30, 560, 44), "CHALLENGE", 28, GOLD, path=path + "/ChalengsPause"),
            node("chalngesssTEXTpause", rect(0, -22, 560, 56), [text("0/0", 44, WHITE)]),
        ], active=False),
        # three wide snug buttons: the longest word of the languages ("RECOMMENCER", "ПРОДОЛЖИТЬ")
        # stays near the size of the words beside it
        button("PauseLevels", path, -268, -232, 256, 96, "button_blue", "LEVELS", "race_windows/icon_levels",
               caption_size=26, snug=True),
        button("PauseRestert", path, 0, -232, 256, 96, "button_orange", "RESTART", "race_windows/icon_restart",
               caption_size=26, snug=True),
        button("PauseRestertADS", path, 0, -232, 256, 96, "button_orange", "RESTART", "ui/video", active=False,
               caption_size=26, snug=True),
        button("Pauseresume", path, 268, -232, 256, 96, "button_green", "RESUME", "race_windows/icon_play",
               caption_size=26, snug=True),
    ], active=False)
    return window, cup_text, star_text


# ---------------------------------------------------------------- the result window

def mark(name, path, x, sprite, key):
    """A cup or star that pops in when shown, with its caption below (in the player's language)."""
    me = path + "/" + name
    LOCALIZED.append(me + "/Text")
    return node(name, rect(x, 128, 150, 150), [
        image(sprite, aspect=True),
        {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "result_mark", "updateMode": "UnscaledTime"},
    ], [
        node("Text", rect(0, -86, 300, 40), [text(key, 22, GOLD), {"type": "Animator", "controller": "result_mark",
                                                                    "updateMode": "UnscaledTime"}]),
    ], active=False), me


def count_row(name, path, y, icon, key, caption, count, size=34, colour=CREAM):
    me = path + "/" + name
    LOCALIZED.append(me + "/" + caption)
    return node(name, rect(-50, y, 560, 60), [image("ui/card", sliced=True)], [
        picture("Icon", icon, -244, 0, 48, 48),
        node(caption, rect(-40, 0, 300, 52), [text(key, 28, colour, align="MiddleLeft")]),
        node(count, rect(190, 0, 160, 52), [text("0", size, GOLD, align="MiddleRight")]),
    ])


def result_window():
    path = NAME + "/ResultWindow"
    cup, cup_path = mark("CupObj", path, -220, "ui/cup", "FIRST PLACE")
    star, star_path = mark("StarObj", path, 220, "ui/star", "MISSION COMPLETE")
    reward = path + "/Chalendg/Reward"
    bonus = path + "/Bonus/Slot/ResultVideoAd"
    window = node("ResultWindow", stretch(), children=[
        cup, star,
        count_row("CollectedRow", path, -28, "ui/coin", "COLLECTED", "Collected", "CollectedCount"),
        count_row("KilledRow", path, -94, "race_windows/skull", "KILLS", "Killed", "KilledCound"),
        count_row("TotalRow", path, -164, "ui/coins_pile", "TOTAL", "Total", "totalCount", size=44, colour=WHITE),
        node("Chalendg", rect(0, 128, 420, 120), [image("ui/card", sliced=True)], [
            label("Title", rect(-40, 28, 300, 40), "CHALLENGE", 26, GOLD, path=path + "/Chalendg"),
            node("TextCHALENDG", rect(-40, -18, 300, 52), [text("0/0", 42, WHITE)]),
            node("Reward", rect(150, 0, 90, 90), children=[
                picture("coin", "ui/coin", 0, 0, 80, 80, active=False),
                picture("spin", "race_windows/spin", 0, 0, 80, 80, active=False),
                picture("fuel", "ui/fuel", 0, 0, 80, 80, active=False),
            ], active=False),
        ], active=False),
        node("Bonus", rect(318, -94, 180, 200), [{"type": "Animator", "controller": "result_bonus",
                                                  "updateMode": "UnscaledTime", "enabled": False}], [
            node("Slot", rect(0, 0, 180, 200), children=[
                node("ResultVideoAd", rect(0, 0, 170, 190), [
                    image("ui/button_purple", sliced=True, raycast=True),
                    {"type": "Button", "onClick": [{"target": NAME, "message": "VideoAd"}]},
                ], [
                    picture("Video", "ui/video", 0, 44, 80, 60),
                    node("Percent", rect(0, -20, 150, 56), [text("+25%", 44, GOLD)]),
                    label("Coins", rect(0, -64, 150, 36), "COINS", 24, WHITE, path=bonus),
                ]),
            ]),
        ]),
        button("ResultRestart", path, -200, -262, 260, 96, "button_orange", "RESTART", "race_windows/icon_restart",
               extra=[pulse_animator()]),
        button("ResultRestartADS", path, -200, -262, 260, 96, "button_orange", "RESTART", "ui/video", active=False),
        button("ResultResume", path, 200, -262, 260, 96, "button_green", "NEXT", "race_windows/icon_play",
               extra=[pulse_animator()]),
        button("ResultResumeChallengs", path, 200, -262, 260, 96, "button_green", "NEXT", "race_windows/icon_play",
               active=False),
    ], active=False)
    refs = {"CupObj": cup_path, "StarObj": star_path, "Cup": cup_path, "CupAnim": cup_path,
            "CupText": cup_path + "/Text", "CupTextAnim": cup_path + "/Text", "Star": star_path,
            "StarAnim": star_path, "StarText": star_path + "/Text", "StarTextAnim": star_path + "/Text",
            "Chalendg": path + "/Chalendg", "TextCHALENDG": path + "/Chalendg/TextCHALENDG",
            "coin": reward + "/coin", "spin": reward + "/spin", "fuel": reward + "/fuel",
            "Collected": path + "/CollectedRow/Collected", "CollectedCount": path + "/CollectedRow/CollectedCount",
            "Killed": path + "/KilledRow/Killed", "KilledCound": path + "/KilledRow/KilledCound",
            "Total": path + "/TotalRow/Total", "totalCount": path + "/TotalRow/totalCount",
            "ResultVideoAd": bonus, "ResultVideoTextReward": [bonus + "/Percent"]}
    return window, refs


# ---------------------------------------------------------------- the briefing and the booster offer

def todo_window():
    path = NAME + "/ToDoWindow"
    return node("ToDoWindow", stretch(), [image(color="#0B0714B0", raycast=True)], [
        node("Frame", rect(0, 0, 620, 360), [image("ui/panel", sliced=True)]),
        label("Title", rect(0, 96, 520, 70), "GOALS", 48, GOLD, path=path),
        button("ToDoLevels", path, -140, -90, 240, 96, "button_blue", "LEVELS", "race_windows/icon_levels"),
        button("ToDoResume", path, 140, -90, 240, 96, "button_green", "START", "race_windows/icon_play"),
    ], active=False)


def booster_offer():
    path = NAME + "/BoosterOffer"
    panel = path + "/Panel"
    return node("BoosterOffer", stretch(), [
        image(color="#0B0714B8", raycast=True),
        {"type": "CanvasGroup"},
        {"type": "Animator", "controller": "booster_window", "updateMode": "UnscaledTime"},
    ], [
        node("Panel", rect(0, -10, 720, 520), [image("ui/panel", sliced=True)], [
            node("Plate", rect(0, 252, 520, 96), [image("ui/header", sliced=True)], [
                label("Title", rect(0, 4, 500, 80), "EXTRA ROCKETS!", 46, WHITE, path=panel + "/Plate")]),
            picture("Rockets", "race_windows/booster", 0, 92, 440, 220),
            label("Message", rect(0, -60, 600, 90), "WATCH A VIDEO AND START THE RACE WITH EXTRA ROCKETS!", 28, CREAM,
                  path=panel, wrap=True),
            button("Watch", panel, 0, -148, 360, 100, "button_green", "WATCH VIDEO", "ui/video", message="Watch",
                   children=[node("Badge", rect(150, 40, 76, 44), [image("race_windows/badge_x3", aspect=True)])]),
            node("Close", rect(330, 236, 84, 84), [
                image("ui/close", raycast=True),
                {"type": "Button", "onClick": [{"target": NAME, "message": "Close"}]}]),
            node("NoThanks", rect(0, -222, 300, 44), [
                text("NO, THANKS", 26, "#C8D2F0"),
                {"type": "Button", "onClick": [{"target": NAME, "message": "Close"}]}]),
        ]),
    ], active=False)


# ---------------------------------------------------------------- the canvas

def template():
    del LOCALIZED[:]
    frame, normal, tournament = default_window()
    pause, cup_text, star_text = pause_window()
    result, result_refs = result_window()
    todo = todo_window()
    offer = booster_offer()
    # The no-thanks text is pressable and translated.
    LOCALIZED.append(NAME + "/BoosterOffer/Panel/NoThanks")
    pause_path = NAME + "/PauseWindow"
    result_path = NAME + "/ResultWindow"
    windows = {
        "type": "CanvasWindows",
        "WindowsAnimator": NAME,
        "Localizator": NAME,
        "Caption": NAME + "/DefaultWindow/CaptionPlate/Caption",
        "DefaultWindow": NAME + "/DefaultWindow",
        "MissionImages": normal,
        "MissionImagesNEW": tournament,
        "LocationsImages": [NAME + "/DefaultWindow/Locations/Location%d" % (i + 1) for i in range(7)],
        "ToDoWindow": NAME + "/ToDoWindow",
        "ToDoLevels": NAME + "/ToDoWindow/ToDoLevels",
        "ToDoResume": NAME + "/ToDoWindow/ToDoResume",
        "PauseWindow": pause_path,
        "LocationText": pause_path + "/LocationText",
        "CUPText": cup_text,
        "STARText": star_text,
        "PauseRestert": pause_path + "/PauseRestert",
        "PauseRestertADS": pause_path + "/PauseRestertADS",
        "PauseLevels": pause_path + "/PauseLevels",
        "Pauseresume": pause_path + "/Pauseresume",
        "ChalengsPause": pause_path + "/ChalengsPause",
        "chalngesssTEXTpause": pause_path + "/ChalengsPause/chalngesssTEXTpause",
        "ResultWindow": result_path,
        "ResultRestart": result_path + "/ResultRestart",
        "ResultRestartADS": result_path + "/ResultRestartADS",
        "ResultResume": result_path + "/ResultResume",
        "ResultResumeChallengs": result_path + "/ResultResumeChallengs",
        "watchAdBoosterAnimator": NAME + "/BoosterOffer",
    }
    for key, value in result_refs.items():
        windows[key] = value
    return {
        "name": NAME,
        "rect": {},
        "components": [
            {"type": "Canvas", "sortingOrder": 20},
            *canvas_scaler(),
            {"type": "Animator", "controller": "booster_window", "updateMode": "UnscaledTime", "enabled": False},
            windows,
            {"type": "interfacesLocalizator", "textsToLocalize": list(LOCALIZED)},
        ],
        "children": [frame, pause, result, todo, offer],
    }


# ---------------------------------------------------------------- motion

def clip(length, curves, wrap=None):
    c = {"length": length, "curves": curves}
    if wrap:
        c["wrapMode"] = wrap
    return c


def curve(path, prop, keys, ease="EaseOut"):
    return {"path": path, "property": prop, "ease": ease, "keys": [{"time": t, "value": v} for t, v in keys]}


def one_state(state, clip_name):
    return {"parameters": [], "defaultState": state, "states": [{"name": state, "clip": clip_name}], "transitions": []}


ANIMATIONS = {
    "booster_window": clip(0.35, [curve("", "alpha", [(0, 0), (0.2, 1)]),
                                  curve("Panel", "scale", [(0, [0.7, 0.7]), (0.25, [1.05, 1.05]), (0.35, [1, 1])])]),
    "result_mark": clip(0.4, [curve("", "scale", [(0, [0, 0]), (0.25, [1.25, 1.25]), (0.4, [1, 1])])]),
    "result_bonus": clip(0.5, [curve("", "scale", [(0, [1, 1]), (0.2, [1.25, 1.25]), (0.5, [0, 0])])]),
    "button_pulse": clip(1.2, [curve("", "scale", [(0, [1, 1]), (0.6, [1.07, 1.07]), (1.2, [1, 1])], ease="EaseInOut")],
                         wrap="Loop"),
}

ANIMATORS = {
    "booster_window": one_state("BoosterWindowAnim", "booster_window"),
    "result_mark": one_state("Pop", "result_mark"),
    "result_bonus": one_state("VideoAd", "result_bonus"),
    "button_pulse": one_state("Pulse", "button_pulse"),
}


# The check scenes: one window each, over the test track, for the docs' screenshots.
CHECKS = {"RaceWindowsBooster": ("booster", 3, 7), "RaceWindowsPause": ("pause", 2, 4),
          "RaceWindowsResult": ("result", 2, 4)}


def check_scene(window, pack, level):
    return {"objects": [{"name": "RaceWindowsCheck", "components": [
        {"type": "RaceWindowsCheck", "open": window, "pack": pack, "level": level}]}]}


def dump(data):
    return json.dumps(data, indent=1, ensure_ascii=False) + "\n"


def main(argv):
    out = generated.Output("tools/gen_race_windows.py", argv)
    out.put_text(os.path.join(CONTENT, "templates", NAME + ".json"), dump(template()))
    for name, data in sorted(ANIMATIONS.items()):
        out.put_text(os.path.join(CONTENT, "animations", name + ".json"), dump(data))
    for name, data in sorted(ANIMATORS.items()):
        out.put_text(os.path.join(CONTENT, "animators", name + ".json"), dump(data))
    for name, args in sorted(CHECKS.items()):
        out.put_text(os.path.join(ROOT, "tests", "fixtures", "race-windows", "scenes", name + ".json"),
                     dump(check_scene(*args)))
    code = out.finish()
    if not out.check and code == 0:
        print("wrote %s, %d clips, %d animators" % (NAME, len(ANIMATIONS), len(ANIMATORS)))
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
