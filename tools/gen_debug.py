#!/usr/bin/python3
"""Writes the templates of the developers' debug panel and dialogs:

    templates/ConsolePrefab.json          the log console: the lower half of the screen, its text
                                          growing up from the bottom edge (newest line last)
    templates/DialogBoxPrefab.json        a dialog: the question on top, the buttons below in a grid
                                          of a fixed number of columns (the code sets the count and
                                          grows the frame with the grid)
    templates/DialogBoxButtonPrefab.json  one button of a dialog
    templates/PopUpPrefab.json            a timed popup with one text
    templates/DebugPanelCheck.json        the docs' pictures: laid over a scene, the bar with its
    templates/CheatMenuCheck.json         frame-rate window and console, or the cheat menu
    settings/DebugSettings.json           the swipe's finger count

The dialogs are laid out in canvas units of the dialog canvas (600 units high, whatever the screen);
the console in screen pixels. The frames and buttons are the "ui" collection of tools/gen_sprites.py.
Standard library only, the same bytes every run:

    /usr/bin/python3 tools/gen_debug.py            # write everything
    /usr/bin/python3 tools/gen_debug.py --check    # exit 1 when a committed file differs
"""

import json
import os
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import generated  # noqa: E402
from ui_widgets import CREAM, GOLD, image, node, rect, stretch, text  # noqa: E402

ROOT = os.path.dirname(TOOLS)
CONTENT = os.path.join(ROOT, "content")

# 24 buttons in two columns fit the canvas's 600 units below the debug bar (45 units at the top).
BUTTON = (270, 30)
SPACING = (10, 5)
TOP = 56      # the question's band above the grid
MARGIN = 16   # frame to grid at the sides and bottom


def console():
    line = node("Text", rect(10, 8, 1280, 20, anchor=((0, 0), (0, 0)), pivot=(0, 0)),
                [text("", 17, "#B8F5B0", "LowerLeft", bold=False)])
    frame = node("Frame", {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
                 [image(None, "#0A0E18D9"), {"type": "RectMask"}],
                 [node("Edge", rect(0, 0, 0, 3, anchor=((0, 1), (1, 1)), pivot=(0.5, 1)), [image(None, GOLD)]),
                  line])
    return node("ConsolePrefab", {}, [{"type": "Canvas", "sortingOrder": 990},
                                      {"type": "DebugConsole", "text": "ConsolePrefab/Frame/Text"}], [frame])


def dialog():
    width = 2 * BUTTON[0] + SPACING[0] + 2 * MARGIN
    height = TOP + 3 * BUTTON[1] + 2 * SPACING[1] + MARGIN
    question = node("QuestionText", rect(0, -10, -40, 40, anchor=((0, 1), (1, 1)), pivot=(0.5, 1)),
                    [text("", 24, GOLD)])
    grid = {"type": "GridLayoutGroup", "cellSize": list(BUTTON), "spacing": list(SPACING),
            "childAlignment": "UpperCenter", "constraint": "FixedColumnCount", "constraintCount": 2}
    buttons = node("ButtonPanel", {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, (MARGIN - TOP) / 2],
                                   "sizeDelta": [-2 * MARGIN, -(TOP + MARGIN)]}, [grid])
    return node("DialogBoxPrefab", rect(0, 0, width, height), [image("ui/panel", sliced=True, raycast=True)],
                [question, buttons])


def dialog_button():
    label = node("Text", dict(stretch(), anchoredPosition=[0, 1], sizeDelta=[-12, -4]), [text("", 15, CREAM)])
    return node("DialogBoxButtonPrefab", rect(0, 0, *BUTTON),
                [image("ui/button_blue", sliced=True, raycast=True), {"type": "Button"}], [label])


def popup():
    message = node("QuestionText", dict(stretch(), sizeDelta=[-40, -24]), [text("", 26, CREAM)])
    return node("PopUpPrefab", rect(0, -200, 520, 110), [image("ui/header", sliced=True)], [message])


def dump(value):
    return json.dumps(value, indent=1) + "\n"


def main():
    out = generated.Output("tools/gen_debug.py")
    templates = os.path.join(CONTENT, "templates")
    for name, make in (("ConsolePrefab", console), ("DialogBoxPrefab", dialog),
                       ("DialogBoxButtonPrefab", dialog_button), ("PopUpPrefab", popup)):
        out.put_text(os.path.join(templates, name + ".json"), dump(make()))
    for name, show in (("DebugPanelCheck", "panel"), ("CheatMenuCheck", "cheats")):
        out.put_text(os.path.join(templates, name + ".json"),
                     dump({"name": name, "components": [{"type": "DebugPanelCheck", "show": show}]}))
    out.put_text(os.path.join(CONTENT, "settings", "DebugSettings.json"),
                 dump({"editorKeys": ["F12"], "touchesToSwipe": 3}))
    sys.exit(out.finish())


if __name__ == "__main__":
    main()
