#!/usr/bin/python3
"""Writes the daily bonus window and the challenges panel, with the clips and state machines they play:

    templates/CanvasDailyBonus.json   five day tiles (three backgrounds, a tick, "DAY *", the amount and
                                      a coin heap that grows with the day), Collect with its countdown,
                                      the close button, the window's slide and the backdrop's fade
    templates/CanvasChallenges.json   three daily cards, the weekly and the monthly card (title,
                                      mission picture and text, progress bar, reward, action button)
                                      and the close button
    animations/, animators/           the window's slide and fade, the cards' and buttons' looks

The scenes place them: "Locations" (the window, open) and "LevelsViewCanvasWindows" (both, hidden,
behind the top bar's buttons), written by tools/gen_map.py. The pictures are tools/gen_sprites.py's
("dailybonus", "challenges", "briefing", "race_windows", "ui"), the words the keys of content/lang. The templates
lay out 1280 × 720 canvas units. Standard library only, the same bytes every run:

    /usr/bin/python3 tools/gen_daily.py            # write everything
    /usr/bin/python3 tools/gen_daily.py --check    # exit 1 when a committed file differs
"""

import json
import os
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import generated  # noqa: E402
from ui_widgets import CREAM, GOLD, INK, button, calls, canvas, image, node, rect, stretch, text  # noqa: E402

ROOT = os.path.dirname(TOOLS)
CONTENT = os.path.join(ROOT, "content")

BACKDROP = "#05030CB8"
LOCKED_TEXT = "#B8A8D8"
ACTIVE_TEXT = "#FFFFFF"
COLLECTED_TEXT = "#5A2A10"


def animation(clip, unscaled=True):
    return {"type": "Animation", "clip": clip, "clips": [clip], "playAutomatically": False, "unscaledTime": unscaled}


def pairs(*entries):
    return {"type": "LocalizationObjectReferences",
            "Pairs": [{"StringKey": key, "UITextReference": path} for key, path in entries]}


# ---------------------------------------------------------------- the daily bonus window

def day_tile(day, window):
    path = window + "/Days/Day%d" % day
    tile = node("Day%d" % day, rect(-400 + 200 * (day - 1), 16, 176, 242), children=[
        node("BgLocked", stretch(), [image("dailybonus/day_locked")]),
        node("BgActive", stretch(), [image("dailybonus/day_active")], active=False),
        node("BgCollected", stretch(), [image("dailybonus/day_collected")], active=False),
        node("Caption", rect(0, 86, 160, 44), [text("DAY *", 28, LOCKED_TEXT)]),
        node("Coins", rect(0, 4, 150, 131), [image("dailybonus/coins_%d" % day, aspect=True)]),
        node("Amount", rect(0, -82, 170, 48), [text("+0", 36, LOCKED_TEXT)]),
        node("Tick", rect(66, -110, 54, 54), [image("dailybonus/tick")], active=False)])
    cell = {"collectedCheckbox": path + "/Tick", "chekboxText": path + "/Caption", "currencyAmountText": path + "/Amount",
            "currencyBgImageLocked": path + "/BgLocked", "currencyBgImageActive": path + "/BgActive",
            "currencyBgImageCollected": path + "/BgCollected"}
    return tile, cell


def daily_bonus_window():
    root = "CanvasDailyBonus"
    window = root + "/Window"
    tiles, cells = zip(*(day_tile(day, window) for day in range(1, 6)))
    view = {"type": "DailyBonusCanvasView", "currencyAmountColorUnactive": LOCKED_TEXT,
            "currencyAmountColorAvailable": ACTIVE_TEXT, "currencyAmountColorCollected": COLLECTED_TEXT,
            "collectButtonTimer": window + "/Collect/Timer", "collectButtonCollectText": window + "/Collect/Caption",
            "buttonCollect": window + "/Collect", "buttonClose": window + "/Close",
            "animationMove": window, "animationAlfa": root + "/Backdrop"}
    for day, cell in enumerate(cells, 1):
        view["day%d" % day] = cell
    words = [("DAILY BONUS", window + "/Ribbon/Title"), ("COLLECT", window + "/Collect/Caption")]
    words += [("DAY *", window + "/Days/Day%d/Caption" % day) for day in range(1, 6)]
    return canvas(root, 40, [
        {"type": "DailyBonusCanvasModel", "canvas": root, "view": window}, pairs(*words)], [
        node("Backdrop", stretch(), [image(None, BACKDROP, raycast=True), {"type": "Button", "onClick": calls(root, "Close")},
                                     animation("dailybonus_fade")]),
        node("Window", rect(0, -6, 1060, 580), [image("ui/panel", sliced=True, raycast=True), view,
                                                  animation("dailybonus_move")], [
             node("Sunburst", rect(0, 250, 420, 420), [image("dailybonus/sunburst")]),
             node("Ribbon", rect(0, 276, 560, 112), [image("dailybonus/ribbon", sliced=True)],
                  [node("Title", rect(0, 6, 460, 70), [text("DAILY BONUS", 44, CREAM)])]),
             node("Days", stretch(), children=list(tiles)),
             button("Collect", "ui/button_green", (0, -212), (360, 100), calls(root, "Collect"), [
                node("Caption", stretch(), [text("COLLECT", 40, INK)]),
                node("Timer", stretch(), [text("00:00:00", 42, CREAM)], active=False)], sliced=True),
             button("Close", "ui/close", (492, 252), (88, 88), calls(root, "Close"))])])


# ---------------------------------------------------------------- the challenges panel

CARDS = [("Day1", "Day", 0, "day"), ("Day2", "Day", 1, "day"), ("Day3", "Day", 2, "day"), ("Week1", "Week", 0, "week"),
         ("Month1", "Month", 0, "month")]
TITLES = {"Day": "DAILY CHALLENGE", "Week": "WEEKLY CHALLENGE", "Month": "MONTHLY CHALLENGE"}


def challenge_card(i, name, kind, number, band, root):
    path = root + "/Window/Cards/" + name
    go = path + "/Go"
    # A daily card's "GO" stands right of the video icon, in a box clear of it: a longer word
    # ("ВПЕРЁД") shrinks to that room instead of running under the icon.
    go_label = [node("Text", rect(28 if kind == "Day" else 0, 0, 118 if kind == "Day" else 150, 60),
                     [text("GO", 38, CREAM)])]
    if kind == "Day":
        go_label.append(node("Video", rect(-62, 0, 54, 54), [image("ui/video", aspect=True)]))
    card = node(name, rect(-488 + 244 * i, -22, 228, 532),
                [image("challenges/card_" + band, sliced=True, raycast=True),
                 {"type": "ChallengesItem", "GoBtnImage": go, "Exit": root + "/Window/Exit", "CT": kind, "Go": go,
                  "Opis": path + "/Opis", "ChallengsTypes": path + "/Title", "Fill": path + "/Bar/Fill",
                  "RewardColl": path + "/Reward/Amount",
                  "IcoMissions": [path + "/Mission/" + m for m in ("Coins", "Flips", "Kills", "Wins")],
                  "IcoReward": [path + "/Reward/" + r for r in ("Fuel", "Coin", "Spin")],
                  "ControllerBtn": go, "ControllerGlobal": path, "numberMission": number},
                 {"type": "Animator", "controller": "challenges_card"}], [
            # inside the card's coloured header (some 21 units in from the card's sides) with room at
            # both ends for the longest word
            node("Title", rect(0, 230, 168, 56), [text(TITLES[kind], 21, CREAM)]),
            node("Mission", rect(0, 124, 150, 150), children=[
                 node(m, stretch(), [image("challenges/mission_" + m.lower())], active=False)
                 for m in ("Coins", "Flips", "Kills", "Wins")]),
            node("Opis", rect(0, 22, 206, 76), [text("COLLECT * COINS", 22, CREAM)]),
            node("Bar", rect(0, -38, 196, 36), [image("challenges/bar_back", sliced=True)], [
                 node("Fill", rect(0, 0, 186, 26), [dict(image("challenges/bar_fill"), imageType="Filled",
                                                         fillMethod="Horizontal", fillAmount=0)])]),
            node("Reward", rect(0, -104, 206, 70), children=[
                # the icon and the largest amount a card pays (five figures, the monthly one) make
                # a row centred on the card, with as much of the card's face on either side of it
                node("Fuel", rect(-58, 0, 54, 54), [image("ui/fuel", aspect=True)], active=False),
                node("Coin", rect(-58, 0, 54, 54), [image("ui/coin", aspect=True)], active=False),
                node("Spin", rect(-58, 0, 58, 58), [image("race_windows/spin", aspect=True)], active=False),
                node("Amount", rect(43, 0, 136, 56), [text("0", 32, GOLD, "MiddleLeft")])]),
            button("Go", "ui/button_blue", (0, -196), (196, 88), calls(path, "GoToLevel"), [
                node("GoLabel", stretch(), children=go_label),
                node("GetFace", stretch(), [image("ui/button_green", sliced=True)], active=False),
                node("GetLabel", stretch(), [text("COLLECT", 30, INK)], active=False),
                node("DoneLabel", stretch(), [text("COMPLETED", 24, CREAM)], active=False)], sliced=True,
                extra=[{"type": "Animator", "controller": "challenges_button"}]),
            node("Dim", stretch(), [image("challenges/card_" + band, "#0F1A33B0", sliced=True)], active=False),
            node("Stamp", rect(0, 100, 170, 170), [image("challenges/stamp")], active=False)])
    return card, path


def challenges_panel():
    root = "CanvasChallenges"
    made = [challenge_card(i, name, kind, number, band, root) for i, (name, kind, number, band) in enumerate(CARDS)]
    cards = [card for card, _ in made]
    controller = {"type": "ChallengesController", "ColorForVideo": "#D8F4FF"}
    for (name, _, _, _), (_, path) in zip(CARDS, made):
        controller[name] = path
    words = [("CHALLENGES", root + "/Window/Ribbon/Title")]
    for _, path in made:
        words += [("GO", path + "/Go/GoLabel/Text"), ("COLLECT", path + "/Go/GetLabel"),
                  ("COMPLETED", path + "/Go/DoneLabel")]
    return canvas(root, 35, [controller, pairs(*words)], [
        node("Backdrop", stretch(), [image(None, BACKDROP, raycast=True)]),
        node("Window", rect(0, -14, 1262, 652), [image("ui/panel", sliced=True, raycast=True)], [
             node("Ribbon", rect(0, 302, 560, 112), [image("dailybonus/ribbon", sliced=True)],
                  [node("Title", rect(0, 6, 460, 70), [text("CHALLENGES", 44, CREAM)])]),
             node("Cards", stretch(), children=cards),
             button("Exit", "ui/close", (596, 290), (88, 88), calls(root, "Exit"))])])


# ---------------------------------------------------------------- clips and state machines

def curve(path, prop, keys, ease="EaseOut"):
    return {"path": path, "property": prop, "ease": ease, "keys": [{"time": t, "value": v} for t, v in keys]}


def flags(length, **shown):
    """A clip that shows and hides the named children for its whole length."""
    return [curve(path, "active", [(0, on), (length, on)], "Linear") for path, on in sorted(shown.items())]


def clips():
    done = flags(0.1, Dim=True, Stamp=True)
    return {
        "animations/dailybonus_move.json": {"length": 0.45, "curves": [
            curve("", "position", [(0, [0, -720]), (0.32, [0, 18]), (0.45, [0, -6])])]},
        "animations/dailybonus_fade.json": {"length": 0.3, "curves": [curve("", "alpha", [(0, 0), (0.3, 0.72)])]},
        "animations/challenges_card_completed.json": {"length": 0.6, "curves": flags(0.6, Dim=True, Stamp=True) + [
            curve("Stamp", "scale", [(0, [2.2, 2.2]), (0.35, [0.9, 0.9]), (0.6, [1, 1])]),
            curve("Dim", "alpha", [(0, 0), (0.35, 0.66)])]},
        "animations/challenges_card_done.json": {"length": 0.1, "curves": done + [
            curve("Dim", "alpha", [(0, 0.66), (0.1, 0.66)], "Linear")]},
        "animations/challenges_button_idle.json": {"length": 0.1, "curves": flags(
            0.1, GoLabel=True, GetFace=False, GetLabel=False, DoneLabel=False)},
        "animations/challenges_button_reward.json": {"length": 0.9, "wrapMode": "Loop", "curves": flags(
            0.9, GoLabel=False, GetFace=True, GetLabel=True, DoneLabel=False) + [
            curve("", "scale", [(0, [1, 1]), (0.45, [1.1, 1.1]), (0.9, [1, 1])], "EaseInOut")]},
        "animations/challenges_button_completed.json": {"length": 0.4, "curves": flags(
            0.4, GoLabel=False, GetFace=False, GetLabel=False, DoneLabel=True) + [
            curve("", "scale", [(0, [1.2, 1.2]), (0.4, [1, 1])])]},
        "animations/challenges_button_done.json": {"length": 0.1, "curves": flags(
            0.1, GoLabel=False, GetFace=False, GetLabel=False, DoneLabel=True)},
        "animators/challenges_card.json": {
            "parameters": [{"name": "get_reward", "type": "Trigger"}],
            "defaultState": "Challenges_idle",
            "states": [{"name": "Challenges_idle"},
                       {"name": "Challenges_completed_effect", "clip": "challenges_card_completed"},
                       {"name": "Challenges_completed_effect2", "clip": "challenges_card_done"}],
            "transitions": [
                {"from": "Challenges_idle", "to": "Challenges_completed_effect",
                 "conditions": [{"parameter": "get_reward"}]},
                {"from": "Challenges_completed_effect", "to": "Challenges_completed_effect2", "exitTime": 1}]},
        "animators/challenges_button.json": {
            "parameters": [{"name": "reward_on", "type": "Trigger"}, {"name": "completed_on", "type": "Trigger"}],
            "defaultState": "challenges_actionBtn_idle",
            "states": [{"name": "challenges_actionBtn_idle", "clip": "challenges_button_idle"},
                       {"name": "challenges_actionBtn_reward", "clip": "challenges_button_reward"},
                       {"name": "challenges_actionBtn_completed_on", "clip": "challenges_button_completed"},
                       {"name": "challenges_actionBtn_completed_on2", "clip": "challenges_button_done"}],
            "transitions": [
                {"from": "challenges_actionBtn_idle", "to": "challenges_actionBtn_reward",
                 "conditions": [{"parameter": "reward_on"}]},
                {"from": "challenges_actionBtn_reward", "to": "challenges_actionBtn_completed_on",
                 "conditions": [{"parameter": "completed_on"}]},
                {"from": "challenges_actionBtn_idle", "to": "challenges_actionBtn_completed_on",
                 "conditions": [{"parameter": "completed_on"}]},
                {"from": "challenges_actionBtn_completed_on", "to": "challenges_actionBtn_completed_on2",
                 "exitTime": 1}]},
    }


# ---------------------------------------------------------------- output

def outputs():
    files = {"templates/CanvasDailyBonus.json": daily_bonus_window(), "templates/CanvasChallenges.json": challenges_panel()}
    files.update(clips())
    return files


def main(argv):
    out = generated.Output("tools/gen_daily.py", argv)
    for name, data in sorted(outputs().items()):
        out.put_text(os.path.join(CONTENT, name), json.dumps(data, indent=1, ensure_ascii=False) + "\n")
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
