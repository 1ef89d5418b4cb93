#!/usr/bin/env python3
"""Makes the patrol walkers' art: one sprite sheet, data/res/world2d/txg/plst/walkers.png with its frame
list walkers.plist, and two 2D models under data/res/world2d/2dmodel/walkers/: walker.2dm (the patrol
monsters) and boss.2dm (the bosses). The model grammar and sheet writer are the stage objects' own
(make-objects.py); only the pictures and names differ.

Every pixel is drawn here; nothing is downloaded. Usage: make-walkers.py [ROOT]; ROOT is the package
folder to write into (the repository's assets/ by default). The outputs under assets/ are committed."""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_objects", os.path.join(HERE, "make-objects.py"))
objects = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(objects)

SHEET = "walkers"
objects.SHEET = SHEET
objects.TXG = "data\\res\\world2d\\txg\\%s.txg" % SHEET
disc, box, layers = objects.disc, objects.box, objects.layers

# A round shell walker on two feet, and a larger horned boss; both face left, as the game expects.
FRAMES = [
    ("walker", layers((disc(32, 30, 20), (60, 140, 70, 255)), (disc(32, 30, 15), (110, 190, 110, 255)),
                      (box(18, 48, 26, 58), (50, 90, 40, 255)), (box(38, 48, 46, 58), (50, 90, 40, 255)),
                      (disc(22, 26, 4), (255, 255, 255, 255)), (disc(21, 26, 2), (20, 20, 20, 255)))),
    ("boss", layers((disc(32, 34, 26), (120, 40, 110, 255)), (disc(32, 34, 20), (180, 70, 160, 255)),
                    (box(12, 4, 18, 16), (240, 220, 120, 255)), (box(46, 4, 52, 16), (240, 220, 120, 255)),
                    (disc(20, 28, 5), (255, 240, 80, 255)), (disc(19, 28, 2), (20, 20, 20, 255)),
                    (box(16, 46, 36, 50), (250, 250, 250, 255)))),
]

WALK = ("walk", "turn_back", [(0, "0,0", "1,1"), (300, "0,2", "1,0.96")])
LOOKS = ("looks", "stand", "move", "move_up", "move_down")
MODELS = [
    ("walkers/walker.2dm", [("Body", "walker")], {look: ["Body"] for look in LOOKS}, WALK, {}),
    ("walkers/boss.2dm", [("Body", "boss")], {look: ["Body"] for look in LOOKS}, WALK, {}),
]


def main(root):
    plst = os.path.join(root, "data", "res", "world2d", "txg", "plst")
    os.makedirs(plst, exist_ok=True)
    T = objects.T
    objects.write_png(os.path.join(plst, SHEET + ".png"), T * len(FRAMES), T,
                      lambda x, y: FRAMES[x // T][1](x % T, y))
    objects.write(os.path.join(plst, SHEET + ".plist"), objects.row_plist(SHEET, FRAMES, T))
    for name, links, looks, track, extra in MODELS:
        objects.write(os.path.join(root, "data", "res", "world2d", "2dmodel", name),
                      objects.model_xml(links, looks, track, extra))


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: make-walkers.py [ROOT]")
    main(os.path.abspath(sys.argv[1]) if len(sys.argv) == 2 else os.path.join(objects.REPO, "assets"))
