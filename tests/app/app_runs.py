#!/usr/bin/python3
"""Runs of the built game and of ./play as a player starts them: a race script replayed in a window
(an X server of its own, xvfb-run, SDL's x11 driver) and headless gives the same saves and the same
result; a run that starts on the level map has the ad layer of a run from the first scene; ./play
without a display and without a length stops with a hint, and builds with GRAVELRUSH_JOBS jobs.

    app_runs.py --game build/dev/gravelrush [unittest arguments: a case's name, -v]
"""

import argparse
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXTURES = os.path.join(ROOT, "tests", "fixtures")
GAME = None

# Saved values stamped with the wall clock when they are written: two runs of the same script
# write them at different times, so they are left out of the comparison.
CLOCK_KEYS = {"INSTALLDATE", "LastSessionDate", "lastEnterTime", "TimeQuit"}


def game_env(**extra):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
    env.update({"LANG": "en_US.UTF-8", "SDL_AUDIODRIVER": "dummy", "SDL_VIDEODRIVER": "dummy"})
    env.update(extra)
    return env


def run(command, env, timeout=600):
    return subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=timeout)


def saves(folder):
    """The settings store's entries, but those written from the wall clock."""
    with sqlite3.connect(os.path.join(folder, "settings.db")) as db:
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
        entries = {}
        for table in tables:
            for row in db.execute("SELECT * FROM %s" % table):
                if row[0] not in CLOCK_KEYS:
                    entries[(table, row[0])] = row[1:]
    return entries


def lines_with(log, text):
    return [line for line in log.splitlines() if text in line]


class WindowReplay(unittest.TestCase):
    """A race on the race display's check level driven by keys alone, from the level-2 player's
    saves, in a small window (the race is the same at any size of one shape; a small one draws fast)."""

    FRAMES = 1300
    WINDOW = "640x360"

    def race(self, scratch, name, window, seed=None):
        data = os.path.join(scratch, name)
        shutil.copytree(os.path.join(FIXTURES, "race-ui", "saves", "level-2"), data)
        command = [GAME, "--frames", str(self.FRAMES), "--window", self.WINDOW,
                   "--content", os.path.join(FIXTURES, "race-ui"), "--scene", "RaceUiCheck", "--data-dir", data,
                   "--input", os.path.join(FIXTURES, "input", "window-replay.txt")]
        if seed is not None:
            command += ["--seed", seed]
        if window:
            # An X server of its own (-a: the first free display), 24-bit, the window's size.
            command = ["xvfb-run", "-a", "-s", "-screen 0 %sx24" % self.WINDOW] + command
            env = game_env(SDL_VIDEODRIVER="x11",
                           LSAN_OPTIONS="suppressions=" + os.path.join(ROOT, "tests", "app", "lsan.supp"))
            env.pop("DISPLAY", None)
        else:
            command.insert(1, "--headless")
            env = game_env()
        result = run(command, env)
        self.assertEqual(result.returncode, 0, result.stdout)
        return data, result.stdout

    def test_a_script_plays_the_same_race_in_a_window_and_headless(self):
        if not shutil.which("xvfb-run"):
            self.fail("xvfb-run is missing (scripts/install-deps installs xvfb)")
        with tempfile.TemporaryDirectory() as scratch:
            headless, headless_log = self.race(scratch, "headless", window=False)
            # A window seeds its chance from the clock; the headless run's seed, from its log's first
            # lines, replays it.
            seed = re.search(r"^\[info\] seed (\d+) ", headless_log, re.M)
            self.assertIsNotNone(seed, headless_log)
            window, window_log = self.race(scratch, "window", window=True, seed=seed.group(1))
            self.assertNotIn("drawing offscreen", window_log, "the run had no window")
            booked = lines_with(headless_log, "Race: result booked")
            self.assertEqual(len(booked), 1, headless_log)
            self.assertIn("won", booked[0], "the script wins the race")
            self.assertEqual(lines_with(window_log, "Race: result booked"), booked, window_log)
            self.assertEqual(saves(window), saves(headless))


class KeptServices(unittest.TestCase):
    """Every run has the ad layer, whatever its first scene."""

    def test_the_map_opens_a_rewarded_video_in_a_run_that_starts_on_it(self):
        with tempfile.TemporaryDirectory() as scratch:
            data = os.path.join(scratch, "data")
            shutil.copytree(os.path.join(FIXTURES, "data", "map-player"), data)
            # The stand-in answers a show 0.2 s later on the run's frames (12 headless frames, however
            # fast the machine): the tap at frame 100 has its video well inside 160 frames.
            result = run([GAME, "--headless", "--frames", "160", "--scene", "Levels", "--ads", "available",
                          "--data-dir", data, "--input", os.path.join(FIXTURES, "input", "map-video.txt")],
                         game_env())
            self.assertEqual(result.returncode, 0, result.stdout)
            log = result.stdout
            self.assertIn("corvessa ShowVeskVideo", log, "the button asked for no video")
            # The desktop stand-in shows its video; a development build's test mode counts it watched.
            shown = lines_with(log, "Desktop activity: rewarded video shown") + lines_with(log, "Ads: [Reward show]")
            self.assertTrue(shown, log)


class DocsFigures(unittest.TestCase):
    """What the README and the docs/ pages quote from a run is what that run logs now."""

    # page, the quoted line (as the page has it, line breaks aside), and the run's flags; each run
    # has a fresh data folder.
    FIGURES = [
        ("README.md", "scene loaded: Empty", ["--frames", "120", "--scene", "Empty"], None),
        ("docs/cars.md", "TestTrack: ComponentCar passed the finish after 18.2 s",
         ["--frames", "1200", "--content", os.path.join(FIXTURES, "opponents"), "--scene", "ComponentCarTest"], None),
        ("docs/cars.md", "[warning] -1", ["--frames", "1800", "--scene", "TestTrack"], "player-car-flip.txt"),
        ("docs/garage.md", "ShopCheck: the wheel stopped on sector 1: coins 100; before the prize coins 0, fuel 50",
         ["--frames", "700", "--scene", "ShopCheck"], "fortune-spin.txt"),
        ("docs/garage.md", "ShopCheck: the prize is paid; after the prize coins 100, fuel 50",
         ["--frames", "700", "--scene", "ShopCheck"], "fortune-spin.txt"),
    ]

    def test_each_quoted_line_is_on_its_page_and_in_its_run(self):
        logs = {}
        for page, line, flags, script in self.FIGURES:
            with self.subTest(page=page, line=line):
                with open(os.path.join(ROOT, page), encoding="utf-8") as f:
                    self.assertIn(line, " ".join(f.read().split()), "the page no longer quotes it")
                key = (tuple(flags), script)
                if key not in logs:
                    with tempfile.TemporaryDirectory() as data:
                        command = [GAME, "--headless", "--data-dir", data] + flags
                        if script:
                            command += ["--input", os.path.join(FIXTURES, "input", script)]
                        result = run(command, game_env())
                        self.assertEqual(result.returncode, 0, result.stdout)
                        logs[key] = result.stdout.splitlines()
                self.assertTrue(any(line in logged for logged in logs[key]), "the run does not log it")


class Play(unittest.TestCase):
    """./play as a player runs it, with cmake stood in for, so nothing is built."""

    def play(self, args, scratch, **extra):
        stub = os.path.join(scratch, "bin")
        os.makedirs(stub, exist_ok=True)
        calls = os.path.join(scratch, "cmake-calls")
        with open(os.path.join(stub, "cmake"), "w", encoding="utf-8") as f:
            f.write('#!/bin/sh\necho "$@" >> "%s"\n' % calls)
        os.chmod(os.path.join(stub, "cmake"), 0o755)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "GRAVELRUSH_JOBS")}
        env.update({"PATH": stub + os.pathsep + env.get("PATH", ""), "XDG_DATA_HOME": os.path.join(scratch, "xdg"),
                    "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"})
        env.update(extra)
        result = run([os.path.join(ROOT, "play")] + args, env, timeout=120)
        called = ""
        if os.path.exists(calls):
            with open(calls, encoding="utf-8") as f:
                called = f.read()
        return result, called

    def test_without_a_display_or_a_length_it_says_how_to_run_and_stops(self):
        with tempfile.TemporaryDirectory() as scratch:
            result, called = self.play([], scratch)
            self.assertEqual(result.returncode, 2, result.stdout)
            self.assertIn("no display", result.stdout)
            self.assertIn("--headless --frames", result.stdout)
            self.assertIn("xvfb-run", result.stdout)
            self.assertEqual(called, "", "nothing is built")
            self.assertFalse(os.path.exists(os.path.join(scratch, "xdg")), "nothing is written")

    def test_the_build_takes_the_jobs_it_is_given(self):
        with tempfile.TemporaryDirectory() as scratch:
            _, called = self.play(["--headless", "--frames", "10", "--data-dir", os.path.join(scratch, "d")], scratch,
                                  GRAVELRUSH_JOBS="2")
            build = [line for line in called.splitlines() if line.startswith("--build")]
            self.assertEqual(len(build), 1, called)
            self.assertTrue(build[0].endswith("-j 2"), build[0])


def main():
    global GAME
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "dev", "gravelrush"))
    args, rest = parser.parse_known_args()
    GAME = os.path.abspath(args.game)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
