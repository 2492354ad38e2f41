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
from ui_widgets import (CREAM, GOLD, INK, button, calls, canvas, canvas_scaler, camera, image, label, loader_canvas,  # noqa: E402
                        node, rect, scene, stretch, text)

ROOT = os.path.dirname(TOOLS)
CONTENT = os.path.join(ROOT, "content")

PACK_KEYS = ["EGYPT", "POMPEI", "ANTARCTICA", "TRANSYLVANIA", "NEMEZIDA", "NECROPOLIS"]


# ---------------------------------------------------------------- the main menu

def location_card(k):
    """Card k (0-based) for pack k + 1, and its entry of LocationsSelectView.LocationsView."""
    col, row = k % 3, k // 3
    name = "Card%d" % (k + 1)
    path = "Canvas/Cards/" + name
    # Each count starts right of its icon and the share ends at the card's right edge, so that a
    # full card's "12/12" and "100%" keep a gap between them.
    stats = [
        node("Star", rect(-146, 0, 38, 38), [image("ui/star")]),
        label("Stars", "0/12", 23, (-86, 0), (78, 40), GOLD, "MiddleLeft"),
        node("Cup", rect(-26, 0, 38, 38), [image("ui/cup")]),
        label("Cups", "0/12", 23, (36, 0), (78, 40), GOLD, "MiddleLeft"),
        label("Progress", "0%", 25, (120, 0), (84, 40), align="MiddleRight"),
    ]
    card = node(name, rect(-400 + 400 * col, 100 - 295 * row, 360, 285),
               [image("ui/card", sliced=True, raycast=True), {"type": "Button"}],
               [node("Picture", rect(0, 40, 330, 175), [image("locations/location_%d" % (k + 1))]),
                label("Name", PACK_KEYS[k], 30, (0, -72), (330, 44)),
                node("Open", rect(0, -112, 340, 44), children=stats),
                node("Closed", rect(0, 40, 330, 175), children=[
                    # the picture's own shape, darkened, so the rounded corners stay round
                    node("Shade", stretch(), [image("locations/location_%d" % (k + 1), "#0C0818B0")]),
                    node("Lock", rect(0, 0, 110, 110), [image("locations/lock")])]),
                # the seal on the picture's upper right, inside the card's rim
                node("Completed", rect(112, 78, 104, 104),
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
        node("Background", stretch(), [image("locations/backdrop")]),
        node("Heading", rect(0, 305, 800, 70),
             [text("LOCATIONS", 52, CREAM)]),
        button("Shop", "ui/button_orange", (510, 305), (210, 78), calls("Canvas", "LoadCarSelect"),
               [node("Label", stretch(), [text("SHOP", 34, INK)])], sliced=True),
        node("Cards", stretch(), children=list(cards))]),
        # the daily bonus window greets the player with Collect or its countdown (tools/gen_daily.py)
        {"template": "CanvasDailyBonus"})


# ---------------------------------------------------------------- the level map

MAP_ORDER = [1, 2, 3, 4, 6, 5]          # packs from the left end to the right end
# One pack's stretch of the landscape, with room between two packs for a car teaser.
SECTION = 1600
CELL_STEP = 84                          # between two levels of a pack
# The map's two ends are cut by what a stretch is wider than the screen, so that the scroll's ends
# put cells [1, 5] and [5, 5] in the screen's middle, as every cell between them is put; but the
# right end keeps this much more of the tournament's shore, so that with the map there the
# tournament's last levels stand clear of the screen's right edge and of the buttons hanging
# there. (The packs on the way to it stand that share of it left of the middle.)
EDGE = (SECTION - 1280) / 2
RIGHT_SHORE = 100
MAP_WIDTH = SECTION * len(MAP_ORDER) - 2 * EDGE + RIGHT_SHORE


def section_x(pack):
    """The centre of a pack's stretch, from the centre of the landscape."""
    return -MAP_WIDTH / 2 - EDGE + SECTION / 2 + SECTION * MAP_ORDER.index(pack)


def cell_place(pack, level):
    """Level 5 of a pack stands at the middle of its stretch, so [1, 5] and [5, 5] are the ends."""
    return section_x(pack) + (level - 5) * CELL_STEP, (-95 if level % 2 else -205)


def cell_face(level):
    return "boss" if level == 9 else "arena" if level >= 10 else "open"


def world_section(pack):
    sky = "parallax/world_%d_4" % pack
    far = "parallax/world_6_3_1" if pack == 6 else "parallax/world_%d_3" % pack
    layers = [node("Sky", stretch(), [image(sky)])]
    if pack == 5:
        # in the sky at the name board's left end and above the cells' arrows, clear of the
        # tournament button and of the challenges button with the map on the pack's first level
        layers.append(node("Planet", rect(-380, 150, 130, 130), [image("parallax/planet")]))
    for name, sprite, share in (("Far", far, 0.78), ("Middle", "parallax/world_%d_2" % pack, 0.62),
                                ("Near", "parallax/world_%d_1" % pack, 0.5)):
        h = round(720 * share)
        layers.append(node(name, rect(0, -360 + h / 2, SECTION, h), [image(sprite)]))
    return node("World%d" % pack, rect(section_x(pack), 0, SECTION, 720), children=layers)


def sign(pack):
    """A pack's name board, over the pack's first cells: with the map on the pack's first level it
    ends left of the challenges button on a 4:3 screen, and with the map on Egypt's middle it starts
    right of the tournament button. Pompeii's and Antarctica's stand further left, where a 4:3
    screen shows their first level further right; Pompeii's no further than keeps it right of the
    wheel's pill with the map on Egypt on a 21:9 screen. The tournament's stands further right, as
    the map's longer right end shows that pack further left."""
    x = section_x(pack) - {2: 390, 3: 420, 5: 200}.get(pack, 300)
    return node("Sign%d" % pack, rect(x, 190, 340, 78), [image("ui/header", sliced=True)],
               [node("Name", stretch(), [text(PACK_KEYS[pack - 1], 32)])])


def level_cell(pack, level):
    path = "Canvas/Scroll/Content/Cell_%d_%d" % (pack, level)
    number = str(level)

    def face(name, sprite, shown=True):
        return node(name, stretch(), [image(sprite, raycast=True)],
                    [node("Number", rect(0, 4, 90, 60), [text(number, 40, CREAM)])] if name != "Locked" else None,
                    active=shown)

    cell = node("Cell_%d_%d" % (pack, level), rect(*cell_place(pack, level), 100, 100), [{
        "type": "CellContainer", "packNumber": pack, "levelNumber": level,
        "opened": path + "/Opened", "locked": path + "/Locked", "active": path + "/Active",
        "complete": path + "/Complete", "star": path + "/Star", "cup": path + "/Cup", "avatarFB": path + "/Avatar"}], [
        face("Locked", "map/cell_locked"),
        face("Opened", "map/cell_" + cell_face(level), False),
        face("Complete", "map/cell_complete", False),
        node("Star", rect(-30, -44, 42, 42), [image("ui/star")], active=False),
        node("Cup", rect(30, -44, 42, 42), [image("ui/cup")], active=False),
        node("Active", rect(0, 86, 70, 70), [image("map/active"), {"type": "Animator", "controller": "map_active"}],
             active=False),
        # a friend's picture, for a social login the game does not have
        node("Avatar", rect(0, 64, 44, 44), [{"type": "RawImage", "raycastTarget": False}], active=False)])
    return cell


def teaser(name, car, pack, width):
    """A car's teaser, on the ground of the pack's stretch halfway between the cells of the pack
    before and the pack's first cell. The side buttons stand above and below the cells' band, so
    none of them comes over it wherever the map opens."""
    path = "Canvas/Scroll/Content/" + name
    before = cell_place(MAP_ORDER[MAP_ORDER.index(pack) - 1], 12)[0]
    x = (before + cell_place(pack, 1)[0]) / 2
    return node(name, rect(x, -150, width, round(width * 0.768)), children=[
        node("Locked", stretch(), [image("map/teaser_%d_locked" % car)]),
        node("UnLocked", stretch(), [image("map/teaser_%d" % car, raycast=True), {"type": "Button"}], active=False)]), path


def cloud_layer(name, rate, clouds, alpha):
    """Clouds that drift at `rate` of the map's scroll. The layer lies in the map's content, over
    the landscape and under the name boards, the teasers and the cells, so it follows the rest of
    the scroll itself; it starts where the screen's middle is at the map's left end."""
    items = [node("Cloud%d" % i, rect(x, y, w, w * 0.36), [image("map/cloud", "#FFFFFF%02X" % alpha)])
             for i, (x, y, w) in enumerate(clouds)]
    return node(name, rect(-MAP_WIDTH / 2 + 640, 0, 1280, 720),
               [{"type": "LevelGalleryCloud", "dxyMovement": [rate - 1, 0], "scrollContent": "Canvas/Scroll/Content"}],
               items)


def levels_view_canvas_scene():
    cells = [level_cell(p, l) for p in MAP_ORDER for l in range(1, 13)]
    predator, predator_path = teaser("TeaserPredator", 1, 2, 160)
    defender, defender_path = teaser("TeaserDefender", 4, 5, 200)
    # Enough clouds for the whole scroll at each layer's rate.
    scroll = MAP_WIDTH - 1280
    far = [(-560 + i * 430, 280 - (i % 3) * 26, 300 + (i * 37) % 110) for i in range(int(0.55 * scroll / 430) + 5)]
    near = [(-200 + i * 760, 200 + (i % 2) * 40, 420) for i in range(int(1.25 * scroll / 760) + 4)]
    content = node("Content", rect(0, 0, MAP_WIDTH, 720), [
        {"type": "GalleryCanvasView",
         "previewPredatorLocked": predator_path + "/Locked", "previewPredatorUnLocked": predator_path + "/UnLocked",
         "previewDefenderLocked": defender_path + "/Locked", "previewDefenderUnLocked": defender_path + "/UnLocked"}],
        [world_section(p) for p in MAP_ORDER] +
        [cloud_layer("CloudsFar", 0.55, far, 0xD8), cloud_layer("CloudsNear", 1.25, near, 0x90)] +
        [sign(p) for p in MAP_ORDER] + [predator, defender] + cells)
    texts = ["Canvas/Scroll/Content/Sign%d/Name" % p for p in MAP_ORDER]
    return scene(canvas("Canvas", 0, [
        {"type": "CanvasOnMainCamera"}, {"type": "interfacesLocalizator", "textsToLocalize": texts}], [
        node("Scroll", stretch(), [image(None, "#00000000", raycast=True),
                             {"type": "ScrollRect", "content": "Canvas/Scroll/Content", "horizontal": True,
                              "vertical": False, "movementType": "Clamped"}],
            [content])],
        whole_width=False))


def levels_scene():
    # The settings window sits behind its gear in the lower right corner (tools/gen_settings.py);
    # the back key closes it here before anything else of the map.
    return scene(camera(), canvas("Canvas", 100, [{"type": "LevelGalleryModel", "alpha": "Canvas/Cover"}], [
        node("Cover", stretch(), [image(None, "#000000")])]), {"template": "CanvasSettings"})


# ---------------------------------------------------------------- the map's windows

W = "Canvas/"  # every path of the window layer starts at its canvas


def dim(name="Dim"):
    return node(name, stretch(), [image(None, "#0A0614B8", raycast=True)])


def window(name, size, caption, children, active=False, extra=None):
    """A modal window: the dim cover, a framed panel with a header caption."""
    frame = node("Frame", rect(0, -10, *size), [image("ui/panel", sliced=True, raycast=True)],
                 [node("Header", rect(0, size[1] / 2, 380, 84), [image("ui/header", sliced=True)],
                       [node("Title", stretch(), [text(caption, 36)])])] + children)
    return node(name, stretch(), extra, [dim(), frame], active)


def counter(name, pos, icon, value, anchor, plus=None):
    kids = [node("Back", stretch(), [image("ui/card", "#FFFFFFE0", sliced=True)]),
            node("Icon", rect(-78, 0, 62, 62), [image(icon)]),
            label("Value", value, 30, (14, 0), (130, 48), GOLD)]
    if plus:
        kids.append(button("Plus", "ui/button_green", (100, 0), (50, 50), plus,
                           [node("Label", stretch(), [text("+", 34, INK)])], sliced=True))
    return node(name, rect(*pos, 210, 64, anchor=((anchor, 0.5), (anchor, 0.5))), children=kids)


def top_bar():
    anchor_left, anchor_right = 0, 1
    fuel = counter("Fuel", (-560, 0), "ui/fuel", "0", anchor_right, calls("Canvas", "btnShopClick2", "false"))
    fuel["children"].append(node("Infinity", rect(14, 0, 76, 50), [image("ui/infinity")], active=False))
    # In line with the daily bonus button below it, so that its pill holds the
    # longest "FREE" of the languages with a margin inside the screen.
    fortune = node("Fortune", rect(-96, -6, 96, 96, anchor=((1, 0.5), (1, 0.5))),
                   [image(None, "#00000000", raycast=True), {"type": "Button"}], [
                      node("Art", stretch(), children=[
                           node("glow", rect(0, 0, 150, 150), [image("fortune/glow")], active=False),
                           node("Button", stretch(), [image("map/btn_fortune"), {"type": "Animator", "controller": "map_pulse"}])]),
                      node("Timer", rect(0, -56, 180, 34), [image("ui/card", "#0F1A33E8", sliced=True)],
                           # clear of the pill's round ends
                           [node("Text", rect(0, 0, -24, 0, anchor=((0, 0), (1, 1))), [text("FREE", 22, CREAM)])])])
    return node("TopBar", rect(0, 0, 0, 116, anchor=((0, 1), (1, 1)), pivot=(0.5, 1)), [image("map/topbar", sliced=True)], [
        node("Back", rect(66, 0, 88, 88, anchor=((0, 0.5), (0, 0.5))),
             [image("map/btn_back", raycast=True), {"type": "Button"}]),
        counter("Cups", (250, 0), "ui/cup", "0/72", anchor_left),
        counter("Stars", (480, 0), "ui/star", "0/72", anchor_left),
        fuel,
        counter("Coins", (-320, 0), "ui/coin", "0", anchor_right, calls("Canvas", "btnShopClick")),
        fortune])


def side_buttons():
    """The buttons at the map's sides keep out of the level cells' band, which the map scrolls
    through them, and out of the band of the top row's arrows, which every open level not yet won
    wears: the tournament button high on the left, the garage and the game-services buttons in the
    bottom row right of the video buttons."""
    left = ((0, 0.5), (0, 0.5))
    # in the bottom row right of the video buttons; its mark keeps inside that row, under the
    # cells' stars and cups
    garage = button("CarShop", "ui/button_orange", (660, 47), (190, 70), calls("Canvas", "btnCarShopClick"),
                    [node("Label", stretch(), [text("GARAGE", 28, INK)]),
                     node("Upgrade", rect(92, 14, 36, 36), [image("ui/badge"), {"type": "Animator", "controller": "map_pulse"}],
                          [node("Mark", stretch(), [text("!", 24, CREAM)])], active=False)], sliced=True)
    garage["rect"].update({"anchorMin": [0, 0], "anchorMax": [0, 0]})
    return node("Side", stretch(), children=[
        # far enough in that its caption keeps its first letter on screen
        node("Tournament", rect(86, 150, 104, 104, anchor=left),
             [image("map/btn_tournament", raycast=True), {"type": "Button"}],
             [label("Label", "TOURNAMENT", 18, (0, -58), (170, 28), outline=2)]),
        # side by side right of the garage and its mark, as low and as tall as the settings gear
        node("Global", rect(0, 0, 0, 0, anchor=((0, 0), (0, 0))), children=[
            node("Leaderboard", rect(828, 46, 82, 82), [image("map/btn_leaderboard", raycast=True), {"type": "Button"}]),
            node("Achievements", rect(920, 46, 82, 82),
                 [image("map/btn_achievements", raycast=True), {"type": "Button"}])], active=False),
        garage])


def video_buttons():
    """Low enough that the stars and cups under the level cells above them stay in view. The video
    sign, the reward and its amount make the upper row of the button's face, the caption the lower
    one across the whole face, on one line even where a small screen rounds its letters wider."""
    def video(name, icon, amount, arg, pos):
        caption = label("Caption", "WATCH VIDEO", 17, (0, -15), (214, 26), INK)
        caption["components"][0]["wrap"] = False
        return button(name, "ui/button_green", pos, (250, 78), calls("Canvas", "ShowReclama", arg), [
            node("Video", rect(-62, 16, 40, 30), [image("ui/video")]),
            node("Icon", rect(-14, 16, 28, 28), [image(icon)]),
            label("Amount", amount, 22, (38, 16), (70, 28), CREAM),
            caption], sliced=True)
    return node("Videos", rect(0, 0, 0, 0, anchor=((0, 0), (0, 0))), children=[
        video("VideoCoins", "ui/coin", "100", "true", (150, 47)),
        node("FuelVideo", rect(0, 0, 0, 0), children=[video("VideoFuel", "ui/fuel", "10", "false", (420, 47))])])


def tournament_list():
    buttons = []
    for i in range(12):
        col, row = i % 4, i // 4
        buttons.append(button("Level%d" % (i + 1), "ui/button_purple", (-228 + col * 152, 92 - row * 116), (124, 96),
                              None, [node("Label", stretch(), [text(str(i + 1), 40, CREAM)])], sliced=True))
    frame_kids = [node("Grid", rect(0, -20, 640, 360), children=buttons),
                  node("Exit", rect(366, 236, 84, 84), [image("ui/close", raycast=True), {"type": "Button"}])]
    return window("Turnires", (800, 520), "TOURNAMENT", frame_kids), \
        [W + "Turnires/Frame/Grid/Level%d" % (i + 1) for i in range(12)]


def small_windows():
    opened = window("TurnireOpened", (640, 440), "TOURNAMENT", [
        node("Picture", rect(0, 60, 360, 190), [image("locations/location_5")]),
        label("Text", "THE TOURNAMENT IS OPEN!", 30, (0, -70), (560, 44)),
        node("Win", rect(0, -112, 560, 40), children=[label("Text", "THE TOURNAMENT CAR IS YOURS!", 24, (0, 0),
                                                            (560, 40), GOLD)], active=False),
        button("Ok", "ui/button_green", (0, -190), (200, 76), None, [node("Label", stretch(), [text("OK", 34, INK)])],
               sliced=True)])
    no_cups = window("NoCups", (600, 360), "TOURNAMENT", [
        node("Cup", rect(0, 60, 110, 110), [image("ui/cup")]),
        label("Text", "YOU NEED * MORE CUPS", 30, (0, -40), (540, 44)),
        button("Ok", "ui/button_green", (0, -130), (200, 76), calls("Canvas", "CloseNoCups"),
               [node("Label", stretch(), [text("OK", 34, INK)])], sliced=True)])
    return opened, no_cups


def social_panels():
    """The social login's panels: plain objects, switched only by the settings window and the cheats."""
    def panel(name, children=None):
        return node(name, rect(0, 0, 10, 10), children=children, active=False)
    reward = node("Reward", rect(0, 0, 10, 10), children=[label("Text", "", 24)], active=False)
    beat = panel("fb_beatFriend", [
        node("Frame_me", rect(-120, 0, 10, 10), children=[node("Avatar_me", rect(0, 0, 64, 64), [{"type": "RawImage"}])]),
        node("Frame_friend", rect(120, 0, 10, 10),
             children=[node("avatar_friend", rect(0, 0, 64, 64), [{"type": "RawImage"}])]),
        label("level_me", "", 24, (-120, -60)), label("level_friend", "", 24, (120, -60))])
    return node("Social", stretch(), children=[panel("fb_LoginPanel", [reward]), panel("fb_btnLogin"), panel("fb_btnLoginReward"),
                                          beat, panel("fb_ConnectionFailed"), panel("fb_ConnectionSuccess"),
                                          panel("fbNewObj"), panel("fbNewObjConnected"), panel("loadingObj")])


MISSION_SPRITES = ["coins", "flips", "kills", "place", "time", "ram", "obstacles"]


def briefing():
    b = W + "Briefing/Frame/"

    def missions(name, suffix, bosses):
        kids = [node(m.capitalize(), stretch(), [image("briefing/%s%s" % (m, suffix))], active=False) for m in MISSION_SPRITES]
        kids += [node("Boss%d" % (i + 1), stretch(), [image(("race_windows/boss_%d" if bosses[i] == 6 else "briefing/boss_%d")
                                                        % bosses[i])], active=False) for i in range(len(bosses))]
        images = {m.capitalize(): b + "Mission/%s/%s" % (name, m.capitalize()) for m in MISSION_SPRITES}
        images["Boss"] = [b + "Mission/%s/Boss%d" % (name, i + 1) for i in range(len(bosses))]
        return node(name, stretch(), children=kids), images

    set14, images14 = missions("Set1_4", "", [1, 2, 3, 4, 5, 6])
    set55, images55 = missions("Set5_5", "_5", [1, 2, 3, 4, 5])

    def line(name, icon, y, anim):
        return node(name, rect(210, y, 520, 90), [{"type": "CanvasGroup"}], [
            node("Icon", rect(-212, 0, 76, 76), [image(icon), {"type": "Animator", "controller": anim}]),
            node("Text", rect(44, 0, 420, 80), [text("", 28, CREAM, "MiddleLeft"),
                                                     {"type": "Animator", "controller": "briefing_text"}])])

    frame = node("Frame", rect(0, -22, 1000, 580), [image("ui/panel", sliced=True, raycast=True)], [
        # The header takes the colour of the level's kind: plain, boss (9) or arena (10 to 12).
        node("Header", rect(0, 290, 380, 84), [image("ui/header", sliced=True), {"type": "ChangeColorForBriffWindowTrigger"}],
             [node("Title", stretch(), [text("GOALS", 38)])]),
        node("Close", rect(470, 262, 84, 84), [image("ui/close", raycast=True), {"type": "Button", "onClick":
                                                                                  calls("Canvas", "CloseToDoList")}]),
        node("Location", rect(-230, 112, 400, 212),
             children=[node("L%d" % k, stretch(), [image("locations/location_%d" % k)], active=False) for k in range(1, 7)]),
        node("Mission", rect(140, 150, 150, 150), children=[set14, set55]),
        line("Cup", "ui/cup", 40, "map_pulse"),
        line("Star", "ui/star", -56, "map_pulse"),
        node("Stand", rect(-230, -150, 380, 120), [image("ui/card", "#0F1A33C0", sliced=True)]),
        node("CarSpawn", rect(-230, -138, 10, 10)),
        node("OverCar", rect(-230, -110, 360, 170), [image(None, "#00000000", raycast=True), {"type": "Button"}]),
        button("CarShop", "ui/button_orange", (110, -200), (230, 84), calls("Canvas", "ToDoCarShop", "false"),
               [node("Label", stretch(), [text("SHOP", 30, INK)]),
                 node("Upgrade", rect(104, 34, 40, 40), [image("ui/badge"), {"type": "Animator", "controller": "map_pulse"}],
                      [node("Mark", stretch(), [text("!", 26, CREAM)])])], sliced=True,
               extra=[{"type": "Animator", "controller": "map_pulse"}]),
        button("Garage", "ui/button_orange", (110, -200), (230, 84), calls("Canvas", "ToDoCarShop", "true"),
               [node("Label", stretch(), [text("GARAGE", 30, INK)]),
                 node("Upgrade", rect(104, 34, 40, 40), [image("ui/badge"), {"type": "Animator", "controller": "map_pulse"}],
                      [node("Mark", stretch(), [text("!", 26, CREAM)])])], sliced=True, active=False,
               extra=[{"type": "Animator", "controller": "map_pulse"}]),
        button("Race", "ui/button_green", (350, -200), (230, 84), calls("Canvas", "ToDoLoadLevel"),
               [node("Label", stretch(), [text("RACE", 34, INK)])], sliced=True),
        button("RaceVideo", "ui/button_green", (350, -200), (230, 84), calls("Canvas", "ToDoLoadLevel"),
               [node("Video", rect(-70, 0, 62, 46), [image("ui/video")]),
                 node("Label", rect(30, 0, 130, 60), [text("RACE", 34, INK)])], sliced=True, active=False)])
    fields = {
        "ToDoAnimator": W + "Briefing", "ToDoCaptionText": b + "Header/Title", "Localizator": "Canvas",
        "Cup": b + "Cup", "Star": b + "Star", "CupAnim": b + "Cup/Icon", "CupTextAnim": b + "Cup/Text",
        "StarAnim": b + "Star/Icon", "StarTextAnim": b + "Star/Text", "CupText": b + "Cup/Text", "StarText": b + "Star/Text",
        "missionImages1_4": images14, "missionImages5_5": images55,
        "locationimages": [b + "Location/L%d" % k for k in range(1, 7)],
        "toDoCars": [], "todoSpawnPoint": b + "CarSpawn", "toDoCarScales": [66, 66, 60, 60, 62],
        "btnToDoRace": b + "Race", "btnToDoRaceADS": b + "RaceVideo", "btnToDoCarShop": b + "CarShop",
        "btnToDoGarage": b + "Garage", "btnToDoOverCar": b + "OverCar",
        "btnCarShopColorNoUpgrades": "#FFFFFF", "btnCarShopColorUpgradesAvailable": "#FFE27A",
        "btnRaceColorNoUpgrades": "#FFFFFF", "btnRaceColorUpgradesAvailable": "#DDF5D0",
        "ToDoUpgradeAvailable": b + "CarShop/Upgrade", "ToDoUpgradeAvailable2": b + "Garage/Upgrade"}
    tint = {"type": "ChangeColorForBriffWindow", "ForLevel": "#FFFFFF", "ForArena": "#FFB25C", "ForBoses": "#FF6B5C",
            "ForChelendg": "#8FD3FF"}
    return node("Briefing", stretch(), [{"type": "Animator", "controller": "briefing_window", "updateMode": "UnscaledTime"}, tint],
                [dim(), frame], active=False), fields


def daily_buttons():
    """The top bar's daily bonus and challenges buttons, hanging below its right end. They open the
    windows of tools/gen_daily.py that this scene holds hidden."""
    def hanging(name, sprite, x, caption, target):
        # as high as the wheel's pill leaves room for, far enough in that the caption keeps its last
        # letter on a 4:3 screen too
        return node(name, rect(x, -132, 92, 92, anchor=((1, 0.5), (1, 0.5))),
                   [image(sprite, raycast=True), {"type": "Button", "onClick": calls(target, "Open")}],
                   # no wider than the screen leaves beside the button's centre; a long word takes
                   # a second line at the same size under the first
                   # inked, as it may stand on the sky's sun or a light pyramid
                   [label("Label", caption, 18, (0, -64), (170, 44), align="UpperCenter", outline=2)])
    # Side by side under the wheel, a caption's width apart, so that both captions end above the
    # band of the top row's arrows, which every open level not yet won wears.
    return [hanging("DailyBonus", "challenges/btn_dailybonus", -96, "DAILY BONUS", "CanvasDailyBonus"),
            hanging("Challenges", "challenges/btn_challenges", -272, "CHALLENGES", "CanvasChallenges")]


def levels_windows_scene():
    turnires, turnire_buttons = tournament_list()
    opened, no_cups = small_windows()
    todo, todo_fields = briefing()
    t = W + "TopBar/"
    view = {"type": "GalleryCanvasViewWindows",
            "txtFuel": t + "Fuel/Value", "txtCoins": t + "Coins/Value", "fuelInfinity": t + "Fuel/Infinity",
            "cupsCountText": t + "Cups/Value", "starsCountText": t + "Stars/Value", "BackButton": t + "Back",
            "animatorCarShopUpgAvailable": W + "Side/CarShop/Upgrade", "btnFortune": t + "Fortune",
            "fortuneTimer": t + "Fortune/Timer/Text", "globalBtn": W + "Side/Global",
            "btnLeaderboard": W + "Side/Global/Leaderboard", "btnAchievements": W + "Side/Global/Achievements",
            "TurniresPanel": W + "Turnires", "TurnireButton": W + "Side/Tournament",
            "TurnireExitButton": W + "Turnires/Frame/Exit", "TurnireLVLButtons": turnire_buttons,
            "TurnireOpenedWindow": W + "TurnireOpened", "TurnireWinWindow": W + "TurnireOpened/Frame/Win",
            "NoCupsPanel": W + "NoCups", "NoCupsText": W + "NoCups/Frame/Text",
            "CloseNoCupsButton": W + "TurnireOpened/Frame/Ok"}
    social = W + "Social/"
    for name in ("fb_LoginPanel", "fb_btnLogin", "fb_btnLoginReward", "fb_beatFriend", "fb_ConnectionFailed",
                 "fb_ConnectionSuccess", "fbNewObj", "fbNewObjConnected", "loadingObj"):
        view[name] = social + name
    view["fb_rewardText"] = social + "fb_LoginPanel/Reward/Text"
    view.update(todo_fields)
    videos = W + "Videos/"
    video = {"type": "ForMapBtnVideo",
             "_objNextVideoCoin": videos + "VideoCoins/Amount", "_textNextVideoCoin": videos + "VideoCoins/Caption",
             "isInf": videos + "FuelVideo", "_objNextVideoFuel": videos + "FuelVideo/VideoFuel/Amount",
             "_textNextVideoFuel": videos + "FuelVideo/VideoFuel/Caption",
             "_btnFirstVideoFuel": videos + "FuelVideo/VideoFuel", "_btnFirstVideoCoin": videos + "VideoCoins"}
    texts = [W + p for p in ("Side/Tournament/Label", "Side/CarShop/Label", "Turnires/Frame/Header/Title",
                             "TurnireOpened/Frame/Header/Title", "TurnireOpened/Frame/Text", "TurnireOpened/Frame/Win/Text",
                             "TurnireOpened/Frame/Ok/Label", "NoCups/Frame/Header/Title", "NoCups/Frame/Text",
                             "NoCups/Frame/Ok/Label", "Briefing/Frame/CarShop/Label", "Briefing/Frame/Garage/Label",
                             "Briefing/Frame/Race/Label", "Briefing/Frame/RaceVideo/Label")]
    bar = top_bar()
    bar["children"] += daily_buttons()
    texts += [W + "TopBar/DailyBonus/Label", W + "TopBar/Challenges/Label"]
    return scene(canvas("Canvas", 10, [view, video, {"type": "CanvasOnMainCamera"},
                                       {"type": "interfacesLocalizator", "textsToLocalize": texts}],
                        [bar, side_buttons(), video_buttons(), turnires, opened, no_cups, social_panels(), todo]),
                 # the daily bonus window and the challenges panel, opened by the top bar (tools/gen_daily.py)
                 {"template": "CanvasDailyBonus", "active": False}, {"template": "CanvasChallenges", "active": False},
                 # the map's videos (the coin and fuel buttons, the briefing, the wheel, the challenges)
                 loader_canvas())


# ---------------------------------------------------------------- the rate-us window

def rate_us_template():
    stars = []
    for i in range(5):
        stars.append(node("Star%d" % (i + 1), rect(-240 + i * 120, 30, 104, 104),
                          [image("map/rate_star_off", raycast=True),
                           {"type": "Toggle", "isOn": False, "graphic": "CanvasRateUs/Frame/Stars/Star%d/On" % (i + 1)},
                           {"type": "RateUsPointers"}],
                          [node("On", stretch(), [image("map/rate_star_on")])]))
    frame = node("Frame", rect(0, -10, 760, 480), [image("ui/panel", sliced=True, raycast=True)], [
        node("Header", rect(0, 240, 380, 84), [image("ui/header", sliced=True)], [node("Title", stretch(), [text("RATE US", 36)])]),
        label("Question", "DO YOU LIKE GRAVELRUSH?", 30, (0, 140), (680, 48)),
        node("Stars", rect(0, 0, 700, 120), children=stars),
        button("Rate", "ui/button_green", (0, -100), (260, 84), calls("CanvasRateUs", "RateYes"), [
            node("Art", stretch(), children=[node("Label", stretch(), [text("RATE", 34, INK)]),
                                             node("Trans", stretch(), [image("ui/button_green", "#2A2436", sliced=True)])])], sliced=True),
        button("Later", "ui/button_blue", (-150, -190), (240, 70), calls("CanvasRateUs", "RateLater"),
               [node("Label", stretch(), [text("LATER", 28, INK)])], sliced=True),
        button("No", "ui/button_red", (150, -190), (240, 70), calls("CanvasRateUs", "RateNo"),
               [node("Label", stretch(), [text("NO, THANKS", 26, INK)])], sliced=True),
        node("Close", rect(356, 216, 84, 84), [image("ui/close", raycast=True),
                                               {"type": "Button", "onClick": calls("CanvasRateUs", "Close")}])])
    # the answers also close the window
    for b in frame["children"]:
        if b["name"] in ("Rate", "Later", "No"):
            b["components"][1]["onClick"].append({"target": "CanvasRateUs", "message": "Close"})
    texts = ["CanvasRateUs/Frame/Header/Title", "CanvasRateUs/Frame/Question", "CanvasRateUs/Frame/Rate/Art/Label",
             "CanvasRateUs/Frame/Later/Label", "CanvasRateUs/Frame/No/Label"]
    return {"name": "CanvasRateUs", "rect": {}, "components": [
        {"type": "Canvas", "sortingOrder": 60},
        *canvas_scaler(),
        {"type": "RateUsDoubleWindow", "btnRate": "CanvasRateUs/Frame/Rate",
         "stars": ["CanvasRateUs/Frame/Stars/Star%d" % (i + 1) for i in range(5)]},
        {"type": "interfacesLocalizator", "textsToLocalize": texts}], "children": [dim(), frame]}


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
        "animations/map_active_bounce.json": {
            "length": 0.8, "wrapMode": "Loop",
            "curves": [{"path": "", "property": "position", "ease": "EaseInOut",
                        "keys": [{"time": 0, "value": [0, 86, 0]}, {"time": 0.4, "value": [0, 100, 0]},
                                 {"time": 0.8, "value": [0, 86, 0]}]}]},
        "animators/map_active.json": {"states": [{"name": "Bounce", "clip": "map_active_bounce"}]},
        "animations/map_pulse.json": {
            "length": 1.0, "wrapMode": "Loop",
            "curves": [{"path": "", "property": "scale", "ease": "EaseInOut",
                        "keys": [{"time": 0, "value": [1, 1]}, {"time": 0.5, "value": [1.12, 1.12]},
                                 {"time": 1.0, "value": [1, 1]}]}]},
        "animators/map_pulse.json": {"states": [{"name": "Pulse", "clip": "map_pulse"}]},
        "animations/briefing_text.json": {
            "length": 1.2, "wrapMode": "Loop",
            "curves": [{"path": "", "property": "alpha", "ease": "EaseInOut",
                        "keys": [{"time": 0, "value": 1}, {"time": 0.6, "value": 0.75}, {"time": 1.2, "value": 1}]}]},
        "animators/briefing_text.json": {"states": [{"name": "Glow", "clip": "briefing_text"}]},
        "animations/NewBriefingWindow.json": {
            "length": 0.3,
            "curves": [{"path": "Dim", "property": "alpha", "ease": "EaseOut",
                        "keys": [{"time": 0, "value": 0}, {"time": 0.2, "value": 1}]},
                       {"path": "Frame", "property": "scale", "ease": "EaseOut",
                        "keys": [{"time": 0, "value": [0.7, 0.7]}, {"time": 0.3, "value": [1, 1]}]}]},
        "animators/briefing_window.json": {"states": [{"name": "NewBriefingWindow", "clip": "NewBriefingWindow"}]},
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
    files = {"scenes/Locations.json": locations_scene(), "scenes/Levels.json": levels_scene(),
             "scenes/LevelsViewCanvas.json": levels_view_canvas_scene(),
             "scenes/LevelsViewCanvasWindows.json": levels_windows_scene(),
             "templates/CanvasRateUs.json": rate_us_template()}
    files.update(clips())
    return files


def main(argv):
    out = generated.Output("tools/gen_map.py", argv)
    for name, data in sorted(outputs().items()):
        out.put_text(os.path.join(CONTENT, name), json.dumps(data, indent=1, ensure_ascii=False) + "\n")
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
