#!/usr/bin/python3
"""Takes the README's screenshots from the game itself: a headless run of the built game (fixed
1/60 s frames, the software rasteriser, so a run gives the same bytes every time) that starts in a
scene, in a language, and writes its last frame to docs/screenshots/.

    /usr/bin/python3 tools/screenshots.py            # build the release preset first (./play does)
    /usr/bin/python3 tools/screenshots.py --check    # reports pictures that no longer match; exit 1

--game PATH runs another build of the game (default build/release/gravelrush).
"""

import argparse
import os
import subprocess
import sys
import tempfile

import generated

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHOTS_DIR = os.path.join(ROOT, "docs", "screenshots")

# file, first scene, the device's language (a locale, as LANG gives it), frames to run, and the
# content folder when the scene is a check scene of the tests' fixtures
SHOTS = [
    ("menu-ja.png", "Locations", "ja_JP.UTF-8", 30),
    ("opponents.png", "OpponentsShowcase", "en_US.UTF-8", 30, "tests/fixtures/opponents"),
]


def take(game, scene, locale, frames, out, content=None):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
    env.update({"LANG": locale, "SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"})
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([game, "--headless", "--frames", str(frames), "--scene", scene, "--data-dir", data,
                              "--window", "1280x720", "--screenshot", out] +
                             (["--content", os.path.join(ROOT, content)] if content else []),
                             env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0 or not os.path.exists(out):
        sys.exit("screenshots: %s in %s failed:\n%s" % (scene, locale, run.stdout))


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true", help="report drift instead of writing")
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "release", "gravelrush"))
    args = parser.parse_args(argv)
    if not os.path.exists(args.game):
        sys.exit("screenshots: no game at %s (build it first)" % args.game)
    out = generated.Output("tools/screenshots.py", argv)
    with tempfile.TemporaryDirectory() as scratch:
        for name, scene, locale, frames, *content in SHOTS:
            fresh = os.path.join(scratch, name)
            take(args.game, scene, locale, frames, fresh, *content)
            with open(fresh, "rb") as f:
                out.put(os.path.join(SHOTS_DIR, name), f.read())
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
