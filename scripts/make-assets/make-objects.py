#!/usr/bin/env python3
"""Makes the stage objects' art: one sprite sheet, data/res/world2d/txg/plst/objects.png with its
frame list objects.plist, and the 2D models that draw from it under data/res/world2d/2dmodel/:
objects/coin.2dm (the map's and the bricks' coins), objects/mystery.2dm (the coin brick, "enable"
and "unable"), objects/brick.2dm, objects/goal.2dm, objects/teleporter.2dm, objects/current.2dm,
objects/switch.2dm ("green" and "red"), objects/carried.2dm, objects/lantern.2dm (a particle
object) and bubble.2dm.

Every pixel is drawn here; nothing is downloaded. Usage: make-objects.py [ROOT]; ROOT is the package
folder to write into (the repository's assets/ by default; the object tests' fixture pack uses it
too). The outputs under assets/ are committed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
from pngfile import write_png  # noqa: E402
sys.path.insert(0, HERE)  # also when another script loads this one by its path
from sheetkit import row_plist, write  # noqa: E402

T = 64  # pixels per frame cell
SHEET = "objects"
# A model names a frame as <txg path>|<frame>; the sheet is found under txg/plst/ by that path.
TXG = "data\\res\\world2d\\txg\\%s.txg" % SHEET
CLEAR = (0, 0, 0, 0)


def disc(cx, cy, r):
    return lambda x, y: (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r1 * r1


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def layers(*pairs):
    """A picture from (shape, colour) pairs; later pairs are painted over earlier ones."""
    def pixel(x, y):
        c = CLEAR
        for shape, colour in pairs:
            if shape(x, y):
                c = colour
        return c
    return pixel


def bricks(x, y):
    row = y // 16
    joint = y % 16 == 15 or (x + (8 if row % 2 else 0)) % 32 == 31
    return (120, 40, 30, 255) if joint else (196, 70, 50, 255)


def current(x, y):
    # Pale blue water with three chevrons pointing up.
    for cx in (14, 32, 50):
        dy = (y % 24) - abs(x - cx) // 2
        if abs(x - cx) < 9 and 0 <= dy < 4:
            return (210, 240, 255, 220)
    return (90, 170, 230, 110)


FRAMES = [
    ("coin", layers((disc(32, 32, 20), (200, 150, 20, 255)), (disc(32, 32, 16), (250, 210, 50, 255)),
                    (box(29, 20, 35, 44), (200, 150, 20, 255)), (disc(25, 24, 3), (255, 245, 190, 255)))),
    ("mystery", layers((box(0, 0, 64, 64), (140, 90, 20, 255)), (box(3, 3, 61, 61), (236, 178, 44, 255)),
                       (box(26, 14, 38, 20), (255, 250, 230, 255)), (box(34, 20, 40, 32), (255, 250, 230, 255)),
                       (box(28, 32, 36, 40), (255, 250, 230, 255)), (box(28, 46, 36, 52), (255, 250, 230, 255)))),
    ("mystery_used", layers((box(0, 0, 64, 64), (70, 50, 30, 255)), (box(3, 3, 61, 61), (128, 96, 64, 255)),
                            (disc(8, 8, 3), (70, 50, 30, 255)), (disc(56, 8, 3), (70, 50, 30, 255)),
                            (disc(8, 56, 3), (70, 50, 30, 255)), (disc(56, 56, 3), (70, 50, 30, 255)))),
    ("brick", bricks),
    ("goal", layers((ring(32, 32, 22, 30), (90, 230, 120, 150)), (ring(32, 32, 12, 16), (200, 255, 210, 120)))),
    ("teleporter", layers((ring(32, 32, 20, 30), (150, 80, 220, 200)), (ring(32, 32, 8, 14), (230, 200, 255, 220)),
                          (box(30, 0, 34, 64), (230, 200, 255, 90)))),
    ("current", current),
    ("switch_plate", layers((box(8, 40, 56, 60), (90, 96, 110, 255)), (box(28, 16, 36, 44), (150, 156, 170, 255)))),
    ("switch_green", layers((disc(32, 14, 10), (40, 220, 80, 255)), (disc(29, 11, 3), (200, 255, 210, 255)))),
    ("switch_red", layers((disc(32, 14, 10), (230, 50, 40, 255)), (disc(29, 11, 3), (255, 200, 190, 255)))),
    ("carried", layers((disc(32, 36, 22), (240, 150, 170, 255)), (disc(32, 36, 14), (255, 210, 220, 255)),
                       (box(22, 8, 42, 16), (120, 200, 200, 255)))),
    ("lantern", layers((box(24, 10, 40, 54), (250, 220, 120, 230)), (box(22, 6, 42, 10), (90, 70, 40, 255)),
                       (box(22, 54, 42, 58), (90, 70, 40, 255)))),
    ("bubble", layers((ring(32, 32, 26, 30), (200, 235, 255, 200)), (disc(32, 32, 26), (160, 210, 250, 60)),
                      (disc(22, 20, 5), (255, 255, 255, 200)))),
]

# The models: (file, [(link, frame)], looks {name: [visible links]}, {action: track}).
# Every model has the actions its actors play ("stand", "action", "die" and the status ones) and
# the looks they ask for; a looks set names every link, so one set never leaves another's parts.
SPIN = ("spin", "loop", [(0, "0,0", "1,1"), (400, "0,0", "0.2,1"), (800, "0,0", "1,1")])
STILL = ("still", "loop", [(0, "0,0", "1,1"), (1000, "0,0", "1,1")])
BOB = ("bob", "turn_back", [(0, "0,0", "1,1"), (600, "0,6", "1,1")])
TURN = ("turn", "loop", [(0, "0,0", "1,1", 0), (1000, "0,0", "1,1", 360)])
SHAKE = ("shake", "turn_back", [(0, "-3,0", "1,1"), (80, "3,0", "1,1")])

MODELS = [
    ("objects/coin.2dm", [("Coin", "coin")], {"looks": ["Coin"], "enable": ["Coin"], "stand": ["Coin"]}, SPIN, {}),
    ("objects/mystery.2dm", [("Full", "mystery"), ("Used", "mystery_used")],
     {"looks": ["Full"], "enable": ["Full"], "unable": ["Used"]}, STILL, {}),
    ("objects/brick.2dm", [("Brick", "brick")], {"looks": ["Brick"], "enable": ["Brick"]}, STILL, {}),
    ("objects/goal.2dm", [("Ring", "goal")], {"looks": ["Ring"]}, BOB, {}),
    ("objects/teleporter.2dm", [("Ring", "teleporter")], {"looks": ["Ring"]}, TURN, {}),
    ("objects/current.2dm", [("Water", "current")], {"looks": ["Water"]}, BOB, {}),
    ("objects/switch.2dm", [("Plate", "switch_plate"), ("Green", "switch_green"), ("Red", "switch_red")],
     {"looks": ["Plate"], "green": ["Plate", "Green"], "red": ["Plate", "Red"]}, STILL, {}),
    ("objects/carried.2dm", [("Shell", "carried")], {"looks": ["Shell"], "stand": ["Shell"]}, BOB, {}),
    ("objects/lantern.2dm", [("Lantern", "lantern")], {"looks": ["Lantern"]}, BOB, {}),
    ("bubble.2dm", [("Bubble", "bubble")], {"looks": ["Bubble"], "stand": ["Bubble"]}, BOB, {"shake": SHAKE}),
]
ACTIONS = ("stand", "action", "move", "attack", "hurt", "die")


def track_xml(track):
    name, cycle, keys = track
    out = ['  <Track Name="%s" CycleType="%s">\n' % (name, cycle)]
    for key in keys:
        rot = ' iRot="%d"' % key[3] if len(key) > 3 else ""
        out.append('    <Key Time="%d" iPos="%s" iScale="%s"%s/>\n' % (key[0], key[1], key[2], rot))
    out.append("  </Track>\n")
    return "".join(out)


def model_xml(links, looks, track, extra):
    # The first link carries the others, so they all follow its track.
    (root, root_frame), rest = links[0], links[1:]
    out = ['<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n']
    out.append('  <Link Name="%s" Type="Image" Pos="0,0" KeyPoint="0,0" Filename="%s|%s">\n' % (root, TXG, root_frame))
    for name, frame in rest:
        out.append('    <Part Name="%s" Type="Image" Pos="0,0" KeyPoint="0,0" Filename="%s|%s"/>\n' % (name, TXG, frame))
    out.append("  </Link>\n")
    out.append(track_xml(track))
    for t in extra.values():
        out.append(track_xml(t))
    for action in ACTIONS:
        out.append('  <Action Name="%s"><Bind Name="%s" BindTrack="%s"/></Action>\n' % (action, root, track[0]))
    for action, t in extra.items():
        out.append('  <Action Name="%s"><Bind Name="%s" BindTrack="%s"/></Action>\n' % (action, root, t[0]))
    names = [name for name, _ in links]
    for look, shown in looks.items():
        units = "".join('<Unit Name="%s" Visible="%s"/>' % (n, "true" if n in shown else "false") for n in names)
        out.append('  <Looks Name="%s">%s</Looks>\n' % (look, units))
    out.append("</Vumo>\n")
    return "".join(out)


def main(root):
    plst = os.path.join(root, "data", "res", "world2d", "txg", "plst")
    os.makedirs(plst, exist_ok=True)
    write_png(os.path.join(plst, SHEET + ".png"), T * len(FRAMES), T,
              lambda x, y: FRAMES[x // T][1](x % T, y))
    write(os.path.join(plst, SHEET + ".plist"), row_plist(SHEET, FRAMES, T))
    for name, links, looks, track, extra in MODELS:
        write(os.path.join(root, "data", "res", "world2d", "2dmodel", name), model_xml(links, looks, track, extra))


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: make-objects.py [ROOT]")
    main(os.path.abspath(sys.argv[1]) if len(sys.argv) == 2 else os.path.join(REPO, "assets"))
