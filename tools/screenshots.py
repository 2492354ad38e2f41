#!/usr/bin/python3
"""Takes the pictures of the README and docs/ from the game itself: a headless run of the built game (fixed
1/60 s frames, the software rasteriser, so a run gives the same bytes every time) that starts in a
scene, in a language, and writes its last frame to docs/screenshots/. Every picture that the README
or a docs/ page shows is one of them (the check fails on one that is not, and on a picture in
docs/screenshots that no page shows).

    /usr/bin/python3 tools/screenshots.py            # build the release preset first (./play does)
    /usr/bin/python3 tools/screenshots.py --check    # reports pictures that no longer match; exit 1

--game PATH runs another build of the game (default build/release/gravelrush).

A shot may also start in a scene made for it ("over"): the objects of a scene of the content with a
template laid over them (the rate-us window over the map), in a copy of the content.
"""

import argparse
import concurrent.futures
import glob
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading

import generated

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHOTS_DIR = os.path.join(ROOT, "docs", "screenshots")

FIXTURES = os.path.join(ROOT, "tests", "fixtures")

# file, first scene, the device's language (a locale, as LANG gives it), frames to run, and what
# the run starts from: "content", the content folder when the scene is a check scene of the tests'
# fixtures; "saves", a folder of tests/fixtures/data (copied); "maker", a script of tests/fixtures/data
# that writes the saves into the data folder it is given (for times relative to now); "script", an
# input script of tests/fixtures/input; "over", a template laid over the scene; "server", a folder of
# tests/fixtures that a local FTP server (tests/fixtures/net/ftp_server.py) serves to the developer
# account the data folder names; "geo", the country code a local IP-geolocation service answers;
# "window", the screen's size when not 1280x720; "ads", what the desktop ad stand-in has (--ads);
# "expect", a log line the run shows exactly once (else it runs again, see take)
SHOTS = [
    ("menu-ja.png", "Locations", "ja_JP.UTF-8", 60, {"script": "close-daily-bonus.txt"}),
    ("opponents.png", "OpponentsShowcase", "en_US.UTF-8", 30, {"content": "tests/fixtures/opponents"}),
    ("car-select.png", "CarSelect", "en_US.UTF-8", 40, {"saves": "garage-player"}),
    ("car-select-locked.png", "CarSelect", "en_US.UTF-8", 60,
     {"saves": "garage-player", "script": "car-select-locked.txt"}),
    ("garage.png", "CarSelect", "en_US.UTF-8", 134, {"saves": "garage-player", "script": "garage.txt"}),
    ("daily-bonus.png", "Locations", "en_US.UTF-8", 40, {"maker": "challenge-player.py"}),
    # Opened from the map, whose scenes choose the device's language for the panel's texts.
    ("challenges.png", "Levels", "en_US.UTF-8", 150, {"maker": "challenge-player.py", "script": "map-challenges.txt"}),
    # The race display on its check level: mid-race after the script's turbo, and the countdown's "2".
    ("race-hud.png", "RaceUiCheck", "en_US.UTF-8", 450,
     {"content": "tests/fixtures/race-ui", "saves": "../race-ui/saves/level-2", "script": "race-ui.txt"}),
    ("race-countdown.png", "RaceUiCheck", "en_US.UTF-8", 100,
     {"content": "tests/fixtures/race-ui", "saves": "../race-ui/saves/level-2"}),
    ("race-revive.png", "RaceUiCrash", "en_US.UTF-8", 770,
     {"content": "tests/fixtures/race-ui", "saves": "../race-ui/saves/level-2", "script": "race-revive.txt"}),
    # The tutorial race of a new player (no saves) at its first lesson.
    ("race-tutorial.png", "1_1", "en_US.UTF-8", 525, {}),
    # Level 2-3 with the ghost of an earlier run (its turbo held early) beside the player.
    ("race-ghost.png", "2_3", "en_US.UTF-8", 360, {"saves": "race-ghost"}),
    ("race-booster.png", "RaceWindowsBooster", "en_US.UTF-8", 90, {"content": "tests/fixtures/race-windows"}),
    ("race-pause.png", "RaceWindowsPause", "en_US.UTF-8", 60, {"content": "tests/fixtures/race-windows"}),
    ("race-result.png", "RaceWindowsResult", "en_US.UTF-8", 330, {"content": "tests/fixtures/race-windows"}),
    # The main menu of a player who has completed Egypt (its card with the seal) and is on in Pompeii.
    ("locations.png", "Locations", "en_US.UTF-8", 60, {"saves": "map-tournament", "script": "close-daily-bonus.txt"}),
    ("levels.png", "Levels", "en_US.UTF-8", 120, {"saves": "map-player"}),
    # Without ads, so that the picture is the same from a release build and a development one
    # (whose ads are in test mode).
    ("briefing.png", "Levels", "en_US.UTF-8", 170,
     {"saves": "map-player", "script": "map-briefing.txt", "ads": "none"}),
    ("tournament-opened.png", "Levels", "en_US.UTF-8", 120, {"saves": "map-tournament"}),
    ("rate-us.png", "Levels", "en_US.UTF-8", 120, {"saves": "map-player", "over": "CanvasRateUs"}),
    ("settings.png", "Levels", "en_US.UTF-8", 150, {"saves": "returning-player", "script": "settings-open.txt"}),
    ("settings-controls.png", "Levels", "en_US.UTF-8", 180,
     {"saves": "returning-player", "script": "settings-controls.txt"}),
    ("settings-language.png", "Levels", "en_US.UTF-8", 170,
     {"saves": "returning-player", "script": "settings-language.txt"}),
    # One press of ADS CONSENT (shown in a listed country) opens one consent window.
    ("settings-consent.png", "Levels", "en_US.UTF-8", 200,
     {"saves": "returning-player", "script": "settings-consent.txt", "geo": "DE", "expect": "scene loaded: PreSplash"}),
    ("map-daily-bonus.png", "Levels", "en_US.UTF-8", 150, {"maker": "challenge-player.py", "script": "map-daily-bonus.txt"}),
    ("map-ru.png", "Levels", "ru_RU.UTF-8", 120, {"saves": "map-player"}),
    ("garage-ru.png", "CarSelect", "ru_RU.UTF-8", 134, {"saves": "garage-player", "script": "garage.txt"}),
    ("debug-panel.png", "Levels", "en_US.UTF-8", 150, {"saves": "map-player", "over": "DebugPanelCheck"}),
    ("cheat-menu.png", "1_2", "en_US.UTF-8", 330, {"saves": "race-1", "over": "CheatMenuCheck"}),
    # The list comes from the local server on a thread of its own, in wall time: a headless run
    # draws only its last frame and goes so fast that a few hundred frames can end before it
    # arrives on a busy machine.
    ("config-versions.png", "ConfigVersions", "en_US.UTF-8", 6000, {"server": "config-server"}),
    # The wheel of fortune and the coins-and-fuel window's tabs from a fresh data folder.
    ("fortune.png", "ShopCheck", "en_US.UTF-8", 60, {}),
    ("shop-coins.png", "ShopCheck", "en_US.UTF-8", 150, {"script": "shop-coins.txt"}),
    ("shop-fuel.png", "ShopCheck", "en_US.UTF-8", 150, {"script": "shop-fuel.txt"}),
    # The test level: its world, its row of objects under the bridge, and its car on nitro over the crest.
    ("level-world.png", "TestTrack", "en_US.UTF-8", 600, {}),
    ("level-objects.png", "TestTrack", "en_US.UTF-8", 1060, {}),
    ("player-car.png", "TestTrack", "en_US.UTF-8", 515, {"script": "player-car-flip.txt"}),
    # Screens of other shapes: the level map on a 4:3 tablet, a race on a 21:9 phone.
    ("map-4x3.png", "Levels", "en_US.UTF-8", 120, {"saves": "map-player", "window": "960x720"}),
    ("race-21x9.png", "2_3", "en_US.UTF-8", 720, {"saves": "race-2", "window": "1680x720"}),
] + [
    # The developer scenes; where a scene waits for a press, a script gives it.
    ("dev-%s.png" % scene, scene, "en_US.UTF-8", frames, dict(start))
    for scene, frames, start in (
        ("TestCar", 240, {}), ("TestRace", 200, {"script": "dev-start-race.txt"}), ("TestRockets", 150,
         {"script": "dev-rockets.txt"}), ("TestDestruction", 150, {"script": "dev-destruction.txt"}),
        ("TestCulling", 150, {}), ("TestCamera", 90, {"script": "dev-set-location.txt"}), ("DemoAudio", 30, {}),
        ("DemoAudioFacade", 30, {}), ("DemoLocalization", 30, {}), ("DemoShop", 60, {"script": "dev-shop-fuel.txt"}),
        ("DemoPool", 70, {"script": "dev-pool.txt"}), ("DemoParticlePool", 40, {"script": "dev-particle-pool.txt"}),
        ("DemoImages", 150, {}))
] + [
    # A race of each location under way with its display, some eight seconds after the countdown
    # (saves race-P: level P-L chosen, so the scene of its base level).
    ("race-%d.png" % p, scene, "en_US.UTF-8", 720, {"saves": "race-%d" % p})
    for p, scene in ((1, "1_2"), (2, "2_3"), (3, "3_1"), (4, "4_2"), (5, "5_1"), (6, "6_3"))
] + [
    # The level kit at work, each the frame at which the car reaches it: a gate swung up (1_3), a
    # platform rising out of the sand (1_2), a bird in flight over a climb (1_2), a volcano
    # erupting under the cars (2_3).
    ("kit-%d.png" % k, scene, "en_US.UTF-8", frames, {"saves": saves})
    for k, scene, frames, saves in ((1, "1_3", 1580, "race-1"), (2, "1_2", 900, "race-1"), (3, "1_2", 1625, "race-1"),
                                    (4, "2_3", 1000, "race-2"))
]


def scene_with(content, scene, template):
    """A copy of the content with a scene "<scene>With<template>": the scene's objects and the template.
    The copy has no kept ad layer (its template is left out), so that no ad line, which a development
    build words otherwise, reaches the debug console's picture."""
    shutil.copytree(os.path.join(ROOT, "content"), content)
    os.remove(os.path.join(content, "templates", "Ads.json"))
    with open(os.path.join(content, "scenes", scene + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    data["objects"].append({"name": template, "template": template})
    name = scene + "With" + template
    with open(os.path.join(content, "scenes", name + ".json"), "w", encoding="utf-8") as f:
        json.dump(data, f)
    return name


class GeoServer:
    """A local IP-geolocation service on 127.0.0.1 whose "/json" names one country, for the run's lifetime."""

    def __init__(self, country):
        body = json.dumps({"countryCode": country}).encode("utf-8")

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.send_response(200 if self.path == "/json" else 404)
                self.send_header("Content-Type", "application/json")
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = "http://127.0.0.1:%d" % self.server.server_address[1]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class FtpServer:
    """The fixture server on 127.0.0.1 over a copy of a fixtures folder, for the run's lifetime."""

    def __init__(self, folder, scratch):
        self.folder = os.path.join(scratch, "server")
        shutil.copytree(os.path.join(FIXTURES, folder), self.folder)
        self.process = subprocess.Popen(["/usr/bin/python3", os.path.join(FIXTURES, "net", "ftp_server.py"), self.folder,
                                         "developer", "screenshot"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        self.port = int(self.process.stdout.readline())

    def account(self, data):
        with open(os.path.join(data, "dev-account.json"), "w", encoding="utf-8") as f:
            json.dump({"httpAddress": "ftp://127.0.0.1:%d/" % self.port, "username": "developer",
                       "password": "screenshot"}, f)

    def close(self):
        self.process.stdin.close()
        self.process.wait()


# Runs of a shot with an "expect" line before it gives up: the game's frames run as fast as the
# machine goes while a local service answers in wall time, so on a busy machine an answer may come
# after the scripted tap that needs it (the consent button shows only once the country is known).
TRIES = 4


def take(game, scene, locale, frames, out, expect=None, **start):
    for _ in range(TRIES):
        log = take_once(game, scene, locale, frames, out, **start)
        if expect is None or log.count(expect) == 1:
            return
    sys.exit("screenshots: %s in %s showed \"%s\" %d times in each of %d runs, not once:\n%s"
             % (scene, locale, expect, log.count(expect), TRIES, log))


def take_once(game, scene, locale, frames, out, content=None, saves=None, maker=None, script=None, over=None,
              server=None, geo=None, window="1280x720", ads=None):
    """One headless run; returns its log."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
    env.update({"LANG": locale, "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"})
    with tempfile.TemporaryDirectory() as scratch:
        data = os.path.join(scratch, "data")
        if saves:
            shutil.copytree(os.path.join(FIXTURES, "data", saves), data)
        else:
            os.mkdir(data)
        if maker:
            subprocess.run(["/usr/bin/python3", os.path.join(FIXTURES, "data", maker), data], check=True)
        if over:
            content = os.path.join(scratch, "content")
            scene = scene_with(content, scene, over)
        ftp = FtpServer(server, scratch) if server else None
        if ftp:
            ftp.account(data)
        where = GeoServer(geo) if geo else None
        if where:
            env["GRAVELRUSH_GEOLOCATION_URL"] = where.url
        command = [game, "--headless", "--frames", str(frames), "--scene", scene, "--data-dir", data,
                   "--window", window, "--screenshot", out]
        if content:
            command += ["--content", os.path.join(ROOT, content)]
        if script:
            command += ["--input", os.path.join(FIXTURES, "input", script)]
        if ads:
            command += ["--ads", ads]
        try:
            run = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        finally:
            if ftp:
                ftp.close()
            if where:
                where.close()
    if run.returncode != 0 or not os.path.exists(out):
        sys.exit("screenshots: %s in %s failed:\n%s" % (scene, locale, run.stdout))
    return run.stdout


def shown_pictures():
    """The pictures of docs/screenshots that the README and the docs/ pages show, by file name."""
    pages = [os.path.join(ROOT, "README.md")] + sorted(glob.glob(os.path.join(ROOT, "docs", "*.md")))
    shown = set()
    for page in pages:
        with open(page, encoding="utf-8") as f:
            shown.update(re.findall(r"screenshots/([A-Za-z0-9_.-]+\.png)", f.read()))
    return shown


def unmatched_pictures():
    """Lines naming the pictures a page shows that no shot takes, and the pictures no page shows."""
    taken = {name for name, *_ in SHOTS}
    shown = shown_pictures()
    on_disk = {name for name in os.listdir(SHOTS_DIR) if name.endswith(".png")}
    lines = ["screenshots: %s is shown but no shot takes it" % name for name in sorted(shown - taken)]
    lines += ["screenshots: %s is taken but no page shows it" % name for name in sorted(taken - shown)]
    lines += ["screenshots: %s is in docs/screenshots but no shot takes it" % name for name in sorted(on_disk - taken)]
    return lines


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true", help="report drift instead of writing")
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "release", "gravelrush"))
    args = parser.parse_args(argv)
    if not os.path.exists(args.game):
        sys.exit("screenshots: no game at %s (build it first)" % args.game)
    unmatched = unmatched_pictures()
    if unmatched:
        sys.stderr.write("\n".join(unmatched) + "\n")
        return 1
    out = generated.Output("tools/screenshots.py", argv)
    # Each shot is its own headless run, so they run side by side; the results are put in the
    # table's order, so the report reads the same whatever finishes first.
    workers = int(os.environ.get("GRAVELRUSH_SHOT_JOBS", "0")) or min(4, os.cpu_count() or 1)
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        runs = []
        for name, scene, locale, frames, start in SHOTS:
            fresh = os.path.join(scratch, name)
            runs.append((name, fresh, pool.submit(take, args.game, scene, locale, frames, fresh, **start)))
        for name, fresh, run in runs:
            run.result()
            with open(fresh, "rb") as f:
                out.put(os.path.join(SHOTS_DIR, name), f.read())
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
