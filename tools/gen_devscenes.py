#!/usr/bin/python3
"""Writes the developer scenes and what they alone use:

    scenes/ConfigVersions.json   the configuration downloader: a row per data table with its cached
                                 date and, when the server holds a newer copy, its date on a green
                                 Load button; Load all, the cache switch, Clear and Back
    scenes/TestCar.json ..       the car and race harnesses on the test track: TestCar (the test car
                                 with the speed-test finish), TestRace (the race controller with
                                 three opponents), TestRockets (rockets at the pointer, a pushed
                                 ball), TestDestruction (holes in the ground), TestCulling (segments
                                 culled to the view), TestCamera (panning, backdrops, the activator)
    scenes/Demo*.json            the sound, language, shop, pool and picture demos
    templates/ParticlePoolExampleParticle.json  the example pool's own effect
    templates/Car_Example.json, Car_ExampleAI.json  the example cars: the first car's body driven
                                 from the keyboard, or by the opponents' modules
    sprites/devtools/            the grey face of a Load button with nothing to load
    tests/fixtures/config-server/  the files of a configuration server: its version list
                                 "DebugVersions.txt" and the tables it holds (copies of the content's)

The screen lays out 1280 x 720 canvas units on the "ui" collection of tools/gen_sprites.py, whose
drawing primitives draw the pictures here. Standard library only, the same bytes every run:

    /usr/bin/python3 tools/gen_devscenes.py            # write everything
    /usr/bin/python3 tools/gen_devscenes.py --check    # exit 1 when a committed file differs
"""

import json
import os
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
import gen_sprites as gs  # noqa: E402
import generated  # noqa: E402
from gen_tables import TABLES_VERSION, version_list, xml_document  # noqa: E402
from ui_widgets import GOLD, INK, button, canvas, camera, image, node, rect, scene, stretch, text  # noqa: E402
from gen_opponents import test_level, track_camera  # noqa: E402
import gen_cars  # noqa: E402
from ui_widgets import loader_canvas  # noqa: E402

ROOT = os.path.dirname(TOOLS)
CONTENT = os.path.join(ROOT, "content")


# ---------------------------------------------------------------- pictures

def grey_button():
    return gs.button_face(96, 96, gs.hexc("c4c4cc"), gs.hexc("74747e"), 26)


def pictures():
    yield "devtools/button_grey.png", gs.png_bytes(grey_button())
    yield "devtools/collection.json", (json.dumps({"sprites": {"button_grey": {"border": [32, 32, 32, 32]}}},
                                                  indent=2) + "\n").encode("utf-8")


# ---------------------------------------------------------------- the configuration downloader

CV = "Canvas/"
ROW_HEIGHT = 47
LIST_WIDTH = 1000
LIST_HEIGHT = 420


def caption_button(name, sprite, pos, size, caption, font=30):
    return button(name, sprite, pos, size, sliced=True,
                  children=[node("Label", stretch(), [text(caption, font)])])


def config_row():
    """The template row: the table's name, the cached copy's date, and the Load button."""
    return node("Row", rect(0, -ROW_HEIGHT / 2, LIST_WIDTH - 20, ROW_HEIGHT - 5, anchor=((0.5, 1), (0.5, 1))), [
        image("ui/card", sliced=True),
        {"type": "DebugSceneConfigNode", "nameText": CV + "Frame/List/Content/Row/Name",
         "cacheDateText": CV + "Frame/List/Content/Row/Cached", "loadButton": CV + "Frame/List/Content/Row/Load",
         "loadButtonText": CV + "Frame/List/Content/Row/Load/Label"}], [
        node("Name", rect(-250, 0, 440, 40), [text("", 24, INK, "MiddleLeft")]),
        node("Cached", rect(110, 0, 220, 40), [text("", 24, INK)]),
        caption_button("Load", "devtools/button_grey", (360, 0), (220, 38), "", 22),
    ])


def config_versions_scene():
    frame = node("Frame", rect(0, -12, 1120, 660), [image("ui/panel", sliced=True)], [
        node("Header", rect(0, 318, 460, 84), [image("ui/header", sliced=True)],
             [node("Title", stretch(), [text("CONFIG VERSIONS", 36)])]),
        caption_button("Back", "ui/button_red", (-440, 232), (170, 70), "BACK"),
        caption_button("LoadAll", "ui/button_green", (-230, 232), (210, 70), "LOAD ALL"),
        caption_button("Clear", "ui/button_orange", (-20, 232), (170, 70), "CLEAR"),
        node("UseCache", rect(300, 232, 330, 70), [
             image("ui/card", sliced=True, raycast=True),
             {"type": "Toggle", "isOn": False, "graphic": CV + "Frame/UseCache/Box/Mark"}], [
             node("Box", rect(-120, 0, 54, 54), [image("ui/tab", sliced=False)],
                   [node("Mark", rect(0, 0, 48, 48), [image("settings/check")])]),
             node("Label", rect(34, 0, 230, 60), [text("USE CACHE", 28, INK, "MiddleLeft")]),
        ]),
        node("Headings", rect(0, 168, LIST_WIDTH - 20, 40), [], [
             node("Table", rect(-250, 0, 440, 40), [text("TABLE", 24, GOLD, "MiddleLeft")]),
             node("Cached", rect(110, 0, 220, 40), [text("CACHED", 24, GOLD)]),
             node("Server", rect(360, 0, 220, 40), [text("ON THE SERVER", 24, GOLD)]),
        ]),
        node("List", rect(0, -70, LIST_WIDTH, LIST_HEIGHT), [
             image(None, "#00000033", raycast=True), {"type": "RectMask"},
             {"type": "ScrollRect", "content": CV + "Frame/List/Content", "horizontal": False, "vertical": True,
              "movementType": "Clamped"}], [
             node("Content", rect(0, 0, LIST_WIDTH, 0, anchor=((0.5, 1), (0.5, 1)), pivot=(0.5, 1)), [],
                   [config_row()]),
        ]),
    ])
    loader = node("Loader", stretch(), [image(None, "#0A0614B8", raycast=True)], [
        node("Badge", rect(0, 0, 420, 120), [image("ui/card", sliced=True)],
             [node("Label", stretch(), [text("LOADING...", 36, INK)])]),
    ], active=False)
    view = {"type": "DebugSceneView", "model": "Canvas", "backButton": CV + "Frame/Back",
            "loadAllButton": CV + "Frame/LoadAll", "toggle": CV + "Frame/UseCache", "clearButton": CV + "Frame/Clear",
            "loader": CV + "Loader", "configNodeView": CV + "Frame/List/Content/Row",
            "rectScroll": CV + "Frame/List/Content"}
    return scene(camera(), canvas("Canvas", 0, [{"type": "DebugSceneModel"}, view], [
        node("Backdrop", stretch(), [image("ui/backdrop")]), frame, loader]))


# ---------------------------------------------------------------- the harnesses on the test track

CAR = {"name": "TestCar", "template": "Car_Player_0", "position": [0, 0.9, 0]}
EXAMPLE_CAR = {"name": "TestCar", "template": "Car_Example", "position": [0, 0.9, 0]}
AI_CAR = {"name": "ExampleAI", "template": "Car_ExampleAI", "position": [-8, 0.9, 0]}

# The first car's start values (content/tables/CarStartValue_0.xml), which the game's set-up copies
# onto its player car and an example car carries itself.
EXAMPLE_MODULES = {
    "EngineModule": {"MaxSpeed": 1500, "Torque": 220},
    "SuspensionModule": {"BodyMass": 8, "WheelMass": 1, "SpringMass": 0.5, "Distance": 0.5, "Frequency": 4,
                         "Damping": 0.7, "WheelsFriction": 0.8, "RotationAcceleration": 300, "isShake": True},
    "TurboModule": {"_forceMode": "Force", "Power": 14, "Angle": 2.8,
                    "barrel": {"MaxValue": 100, "Value": 100, "UsageValue": 0.6, "Restore": True, "RestoreTime": 15}},
}


def example_car(ai):
    car = gen_cars.template(0)
    skin = dict(car["components"][2])
    del skin["type"], skin["RocketSkin"]
    if ai:
        controller = dict({"type": "AIControllerExample"}, **EXAMPLE_MODULES)
    else:
        controller = dict({"type": "Car2DControllerExample", "WriteGhost": True, "SkinerModule": skin,
                           "JumpModule": {"_forceMode": "Impulse", "Power": 40, "Angle": 0,
                                          "barrel": {"MaxValue": 1, "Value": 1, "UsageValue": 1}},
                           "WeaponModule": {"Whizbang": "Whizbang", "barrel": {"UsageValue": 1}}}, **EXAMPLE_MODULES)
    car["name"] = "Car_ExampleAI" if ai else "Car_Example"
    car["components"] = [car["components"][0], controller]
    return car
POOL = {"name": "EffectsPool", "template": "RacePool"}


def body(name, position, radius, mass, components=None, sprite="coin"):
    return {"name": name, "position": position, "scale": [radius * 2, radius * 2, 1],
            "components": [{"type": "Rigidbody2D", "mass": mass}, {"type": "CircleCollider2D", "radius": 0.5},
                           {"type": "CollectionSprite", "collection": "objects", "sprite": sprite, "sortingOrder": 12}]
            + (components or [])}


def harness_scenes():
    level = test_level("TestCar")
    camera_, starter, terrain, start, finish, wall = level
    speed_test = {"name": "SpeedTest", "position": [330, 10, 0], "components": [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [2, 40]}, {"type": "SpeedTestExample"}]}
    test_car = track_camera({"type": "CameraFollowExample"})
    yield "TestCar", scene(test_car, starter, terrain, start, finish, wall, POOL, EXAMPLE_CAR, AI_CAR, speed_test)

    enemies = [{"name": "Enemy%d" % i, "template": "Car_Enemy_1_%d" % i, "position": [6 + 6 * i, 1.2, 0]}
               for i in (1, 2, 3)]
    manager = {"name": "RaceManager", "components": [
        {"type": "RaceManagerExample", "obj_Start": "Start", "obj_Finish": "Finish", "obj_Car": "TestCar",
         "obj_enemies": [e["name"] for e in enemies]}]}
    yield "TestRace", scene(camera_, starter, terrain, start, finish, wall, POOL, CAR, *enemies, manager)

    target = {"name": "Target", "position": [14, 6, 0], "components": [
        {"type": "CollectionSprite", "collection": "objects", "sprite": "rocket_box", "sortingOrder": 12}]}
    launcher = {"name": "RocketLauncher", "position": [0, 4, 0],
                "components": [{"type": "CreateRocket", "cube": "Target", "Rocket": "Whizbang"}]}
    ball = body("Ball", [6, 3, 0], 0.6, 2, [{"type": "SphereController"}])
    yield "TestRockets", scene(camera_, starter, terrain, start, finish, wall, POOL, CAR, target, launcher, ball)

    destruction_camera = track_camera({"type": "CarFollow", "car": "TestCar"},
                                      {"type": "Destruction", "par": "GroundExplosion"})
    yield "TestDestruction", scene(destruction_camera, starter, terrain, start, finish, wall, POOL, CAR)

    culling_camera = track_camera({"type": "CarFollow", "car": "Ball"})
    culling_starter = {"name": "TestTrackStarter", "components": [{"type": "TestTrackStarter", "car": "Ball", "location": 3}]}
    yield "TestCulling", scene(culling_camera, culling_starter, terrain, start, finish, wall,
                               body("Ball", [2, 3, 0], 0.6, 2, [{"type": "test"}]))

    camera_rig = track_camera({"type": "CameraController", "locnums": "2"}, {"type": "CameraExample"},
                              {"type": "ObjectsActivatorExample"})
    yield "TestCamera", scene(camera_rig, terrain, start, finish, wall, POOL, CAR)


# ---------------------------------------------------------------- the demos

def demo_card(title, lines):
    """A framed card on the right of the screen, clear of the buttons at the top left."""
    rows = [node("Line%d" % i, rect(0, 60 - 44 * i, 480, 40), [text(line, 24, INK, "MiddleLeft", bold=False)])
            for i, line in enumerate(lines)]
    return canvas("Card", 0, [], [
        node("Frame", rect(330, -40, 560, 380), [image("ui/panel", sliced=True)], [
             node("Header", rect(0, 180, 380, 76), [image("ui/header", sliced=True)],
                  [node("Title", stretch(), [text(title, 32)])]),
             node("Body", rect(0, -30, 500, 250), [image("ui/card", sliced=True)], rows),
        ])])


def backdrop_canvas():
    return canvas("Backdrop", -10, [], [node("Picture", stretch(), [image("ui/backdrop")])])


def demo_scenes():
    yield "DemoAudio", scene(camera(), backdrop_canvas(), demo_card("SOUND MANAGER", [
        "Every sound of the sound table.", "Play one at a time, or overlapping;", "the background music;",
        "stop, pause and resume them all."]), {"name": "AudioManagerExample", "components": [{"type": "AudioManagerExample"}]})
    yield "DemoAudioFacade", scene(camera(), backdrop_canvas(), demo_card("SOUND FACADE", [
        "The same buttons over the facade,", "with names a test scene replaces:", "YOUR_SOUND_NAME_1, _2 and",
        "YOUR_BACKGROUND_SOUND_NAME."]), {"name": "AudioTest", "components": [{"type": "AudioTest"}]})
    # its captions in the language of the moment, so that a reload after Next shows the switch
    words = {"type": "LocalizationObjectReferences", "Pairs": [
        {"StringKey": "LANGUAGE", "UITextReference": "Canvas/Frame/Header/Title"},
        {"StringKey": "NEXT", "UITextReference": "Canvas/Frame/Next/Label"}]}
    yield "DemoLocalization", scene(camera(), canvas("Canvas", 0, [{"type": "TestLocalization", "t": "Canvas/Frame/Code"}, words], [
        node("Picture", stretch(), [image("ui/backdrop")]),
        node("Frame", rect(0, -10, 640, 420), [image("ui/panel", sliced=True)], [
             node("Header", rect(0, 200, 380, 76), [image("ui/header", sliced=True)],
                  [node("Title", stretch(), [text("LANGUAGE", 32)])]),
             node("Caption", rect(0, 90, 520, 50), [text("THE NEXT LOAD SPEAKS", 26, INK)]),
             node("Code", rect(0, 10, 400, 90), [text("", 64, INK)]),
             button("Next", "ui/button_green", (0, -120), (260, 84), [{"target": "Canvas", "message": "OnNext"}],
                    [node("Label", stretch(), [text("NEXT", 34)])], sliced=True),
        ])]))
    # the window's video buttons ask for videos as the game's do, so the scene holds their loader
    yield "DemoShop", scene(camera(), backdrop_canvas(), {"name": "mockLogicShop", "components": [{"type": "mockLogicShop"}]},
                            loader_canvas())
    track = test_level("TestCar")
    pool_camera = {"name": "Main Camera", "tag": "MainCamera", "position": [2, 3, -10],
                   "components": [{"type": "Camera", "orthographicSize": 6, "backgroundColor": "#8FD3F4"}]}
    yield "DemoPool", scene(pool_camera, track[2], POOL, {"name": "DynamicPoint", "position": [3, 3, 0]},
                            {"name": "test_pool", "components": [{"type": "test_pool", "dynamicPoint": "DynamicPoint"}]})
    yield "DemoParticlePool", scene(pool_camera, track[2],
                                    {"name": "ParticlePoolExampleCall", "components": [{"type": "ParticlePoolExampleCall"}]})
    yield "DemoImages", scene(camera(), canvas("Canvas", 0, [], [
        node("Picture", stretch(), [image("ui/backdrop")]),
        node("Frame", rect(0, -10, 760, 520), [image("ui/panel", sliced=True)], [
             node("Header", rect(0, 250, 420, 76), [image("ui/header", sliced=True)],
                  [node("Title", stretch(), [text("PICTURE WIPE", 32)])]),
             node("Image", rect(0, -20, 640, 400), [
                  {"type": "RawImage", "raycastTarget": False},
                  {"type": "testImages", "image": "Canvas/Frame/Image",
                   "textures": ["Preloader/car_%d" % i for i in range(1, 7)]}]),
        ]),
        # The further wipes, one button each, along the bottom below the frame.
        *[button(wipe, "ui/button_green", (-330 + 220 * i, -318), (200, 56),
                 [{"target": "Canvas/Frame/Image", "message": wipe}], [node("Label", stretch(), [text(label, 24)])], sliced=True)
          for i, (wipe, label) in enumerate([("TopDown", "TOP DOWN"), ("BottomUp", "BOTTOM UP"),
                                             ("ChangeImage1", "CORNER"), ("ChangeImage2", "DIAGONALS")])],
    ]))


def particle_template():
    return {"name": "ParticlePoolExampleParticle", "active": False, "scale": [1.6, 1.6, 1], "components": [
        {"type": "CollectionSprite", "collection": "objects", "sprite": "Spark", "sortingLayer": "Particles",
         "sortingOrder": 6}]}


# ---------------------------------------------------------------- the fixture server

SERVER = os.path.join(ROOT, "tests", "fixtures", "config-server")

# The server's list against the content's (every table at TABLES_VERSION): newer, as new, older,
# a table the game does not know, and names that are no table's (never listed nor fetched).
SERVER_LIST = [
    ("LevelData.xml", "2026-12-10T08:30:00"),
    ("CarSettings0.xml", "2026-12-12T14:05:00"),
    ("CarStartValue_0.xml", TABLES_VERSION),
    ("CarStartValue_1.xml", "2026-12-05T12:00:00"),
    ("CarSettings1.xml", "2026-11-20T16:45:00"),
    ("CarSettings2.xml", "2026-11-20T16:45:00"),
    ("ShopPricesCar1.xml", "2026-12-15T10:20:00"),
    ("Unknown.xml", "2026-12-15T10:20:00"),
    ("../settings.db.xml", "2026-12-15T10:20:00"),
    ("cars/CarSettings3.xml", "2026-12-15T10:20:00"),
    ("..\\CarSettings4.xml", "2026-12-15T10:20:00"),
    ("LevelData.txt", "2026-12-15T10:20:00"),
]


def server_files():
    yield "DebugVersions.txt", xml_document("AllConfigs", version_list(SERVER_LIST)).encode("utf-8")
    for name, _ in SERVER_LIST:
        source = os.path.join(CONTENT, "tables", name)
        if "/" not in name and "\\" not in name and os.path.exists(source):
            with open(source, "rb") as f:
                yield name, f.read()


# ---------------------------------------------------------------- output

def outputs():
    for name, data in server_files():
        yield os.path.join(SERVER, name), data
    for name, data in pictures():
        yield os.path.join(CONTENT, "sprites", name), data
    scenes = [("ConfigVersions", config_versions_scene())] + list(harness_scenes()) + list(demo_scenes())
    for name, data in scenes:
        yield os.path.join(CONTENT, "scenes", name + ".json"), (json.dumps(data, indent=1) + "\n").encode("utf-8")
    for ai in (False, True):
        car = example_car(ai)
        yield (os.path.join(CONTENT, "templates", car["name"] + ".json"), (json.dumps(car, indent=1) + "\n").encode("utf-8"))
    yield (os.path.join(CONTENT, "templates", "ParticlePoolExampleParticle.json"),
           (json.dumps(particle_template(), indent=1) + "\n").encode("utf-8"))


def main(argv):
    out = generated.Output("tools/gen_devscenes.py", argv)
    for path, data in outputs():
        out.put(path, data)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
