#!/usr/bin/python3
"""Seeds of the race-scene fuzz harness: reduced copies of real race scenes.

Regenerate (from the repository root, standard library only, same output every run):

    /usr/bin/python3 tools/gen_fuzz_seeds.py          # rewrite the seeds
    /usr/bin/python3 tools/gen_fuzz_seeds.py --check  # exit 1 when a committed seed differs

It writes tests/fuzz/corpus/fuzz_race_scene/race-P_B from content/scenes/P_B.json. A seed is the
harness's input: four bytes of progress (pack - 1, level - 1, the flags 1 tutorial done, 2 ghost,
4 tilt, and the car), then the scene's JSON. A seed keeps every object of the race but the pick-ups
and level objects past the first few of each template, and the first terrain pieces, so that a
unit stays short while reaching every kind of object the race sets up.
"""

import json
import os
import sys

import generated

ROOT = generated.ROOT
SCENES = os.path.join(ROOT, "content", "scenes")
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus", "fuzz_race_scene")

# (scene, pack, level, flags, car): the tutorial race, ordinary races, a boss track, the tournament
# on its car, an arena, the last pack with a ghost and tilt.
SEEDS = [
    ("1_1", 1, 1, 0, 0),
    ("2_3", 2, 3, 1, 1),
    ("3_5", 3, 9, 1 | 2, 2),
    ("5_2", 5, 2, 1, 4),
    ("4_7", 4, 11, 1, 3),
    ("6_4", 6, 4, 1 | 2 | 4, 0),
]

KEEP_PER_TEMPLATE = 3
KEEP_TERRAIN_PIECES = 3


def reduced(scene):
    kept = []
    per_template = {}
    for obj in scene["objects"]:
        template = obj.get("template")
        if template and template != "RacePool":
            count = per_template.get(template, 0)
            per_template[template] = count + 1
            if count >= KEEP_PER_TEMPLATE:
                continue
        if obj.get("name") == "Terrain" and "children" in obj:
            obj = dict(obj, children=obj["children"][:KEEP_TERRAIN_PIECES])
        kept.append(obj)
    return dict(scene, objects=kept)


def outputs():
    for name, pack, level, flags, car in SEEDS:
        with open(os.path.join(SCENES, name + ".json"), encoding="utf-8") as f:
            scene = json.load(f)
        text = json.dumps(reduced(scene), separators=(",", ":"))
        yield os.path.join(CORPUS, "race-" + name), bytes([pack - 1, level - 1, flags, car]) + text.encode("utf-8")


def main():
    out = generated.Output("tools/gen_fuzz_seeds.py")
    for path, data in outputs():
        out.put(path, data)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main())
