#!/usr/bin/env python3
"""Makes the fish monsters' art: one sprite sheet, data/res/world2d/txg/plst/fish.png with its frame
list fish.plist, the 2D models that draw from it under data/res/world2d/2dmodel/monster/
(fish_enemy.2dm, fish_friend.2dm, jelly.2dm, gasbottle.2dm), and the gas bottle's plume:
data/res/world2d/particles/Poisongas.plist with its puff picture poisongas.png.

Every pixel is drawn here; nothing is downloaded. Usage: make-fish.py [ROOT]; ROOT is the package
folder to write into (the repository's assets/ by default). The outputs under assets/ are committed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
from pngfile import write_png  # noqa: E402
sys.path.insert(0, HERE)  # also when another script loads this one by its path
from sheetkit import row_plist, write  # noqa: E402

T = 64  # pixels per frame cell
SHEET = "fish"
TXG = "data\\res\\world2d\\txg\\%s.txg" % SHEET
CLEAR = (0, 0, 0, 0)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


def disc(cx, cy, r):
    return ellipse(cx, cy, r, r)


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def tail(x0, x1, cy, h):
    # A triangle pointing left from x1 back to its wide end at x0 (rows are y down).
    def inside(x, y):
        if not x0 <= x < x1:
            return False
        half = h * (x - x0 + 1) / float(x1 - x0)
        return abs(y + 0.5 - cy) <= h - half + 1
    return inside


def layers(*pairs):
    """A picture from (shape, colour) pairs; later pairs are painted over earlier ones."""
    def pixel(x, y):
        c = CLEAR
        for shape, colour in pairs:
            if shape(x, y):
                c = colour
        return c
    return pixel


def fish(body, fin, stripe):
    # Facing left: head at the left, tail at the right.
    return layers((tail(40, 58, 32, 14), fin), (ellipse(28, 32, 20, 13), body),
                  (box(30, 20, 34, 44), stripe), (disc(17, 28, 4), (255, 255, 255, 255)),
                  (disc(16, 28, 2), (20, 20, 30, 255)))


def jelly(x, y):
    dome = ellipse(32, 26, 20, 16)(x, y) and y < 30
    legs = 30 <= y < 56 and (x - 16) % 8 < 3 and 14 <= x < 50 and ((y // 4 + x // 8) % 2 == 0 or y < 40)
    if dome:
        return (240, 140, 200, 200) if not disc(26, 20, 4)(x, y) else (255, 220, 240, 230)
    if legs:
        return (230, 120, 190, 170)
    return CLEAR


BOTTLE = layers((box(22, 20, 42, 58), (70, 150, 80, 255)), (box(27, 8, 37, 20), (70, 150, 80, 255)),
                (box(25, 4, 39, 9), (120, 80, 50, 255)), (box(26, 30, 38, 44), (230, 230, 200, 255)),
                (disc(32, 37, 4), (60, 60, 60, 255)))

FRAMES = [
    ("fish_enemy", fish((230, 110, 40, 255), (180, 70, 30, 255), (250, 200, 60, 255))),
    ("fish_friend", fish((60, 140, 230, 255), (30, 90, 180, 255), (180, 230, 255, 255))),
    ("jelly", jelly),
    ("gasbottle", BOTTLE),
]

# (file, frame, track): every model has one link and the actions and looks the fish ask for.
SWIM = ("swim", "turn_back", [(0, "0,0", "1,1"), (400, "0,2", "1.05,0.95")])
FLOAT = ("float", "turn_back", [(0, "0,0", "1,1"), (700, "0,0", "0.9,1.1")])
MODELS = [
    ("monster/fish_enemy.2dm", "fish_enemy", SWIM),
    ("monster/fish_friend.2dm", "fish_friend", SWIM),
    ("monster/jelly.2dm", "jelly", FLOAT),
    ("monster/gasbottle.2dm", "gasbottle", FLOAT),
]
ACTIONS = ("stand", "move", "attack", "hurt", "die")
LOOKS = ("looks", "stand", "attack")


def model_xml(frame, track):
    name, cycle, keys = track
    out = ['<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n']
    out.append('  <Link Name="Body" Type="Image" Pos="0,0" KeyPoint="0,0" Filename="%s|%s"/>\n' % (TXG, frame))
    out.append('  <Track Name="%s" CycleType="%s">\n' % (name, cycle))
    for key in keys:
        out.append('    <Key Time="%d" iPos="%s" iScale="%s"/>\n' % key)
    out.append("  </Track>\n")
    for action in ACTIONS:
        out.append('  <Action Name="%s"><Bind Name="Body" BindTrack="%s"/></Action>\n' % (action, name))
    for look in LOOKS:
        out.append('  <Looks Name="%s"><Unit Name="Body" Visible="true"/></Looks>\n' % look)
    out.append("</Vumo>\n")
    return "".join(out)


# The plume: slow green puffs rising from the bottle's neck and fading.
GAS_PLIST = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>duration</key><real>-1</real>
  <key>maxCount</key><integer>30</integer>
  <key>rate</key><real>12</real>
  <key>life</key><real>2</real>
  <key>lifeVariance</key><real>0.5</real>
  <key>speed</key><real>20</real>
  <key>speedVariance</key><real>8</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><real>25</real>
  <key>spreadX</key><real>6</real>
  <key>spreadY</key><real>2</real>
  <key>startSize</key><real>14</real>
  <key>startSizeVariance</key><real>4</real>
  <key>endSize</key><real>34</real>
  <key>startColor</key><array><real>0.45</real><real>0.85</real><real>0.3</real><real>0.7</real></array>
  <key>endColor</key><array><real>0.3</real><real>0.6</real><real>0.2</real><real>0</real></array>
  <key>texture</key><string>poisongas.png</string>
</dict>
</plist>
"""


def puff(x, y):
    d2 = (x + 0.5 - 16) ** 2 + (y + 0.5 - 16) ** 2
    a = max(0.0, 1.0 - d2 / 256.0)
    return (255, 255, 255, int(255 * a * a))


def main(root):
    plst = os.path.join(root, "data", "res", "world2d", "txg", "plst")
    os.makedirs(plst, exist_ok=True)
    write_png(os.path.join(plst, SHEET + ".png"), T * len(FRAMES), T, lambda x, y: FRAMES[x // T][1](x % T, y))
    write(os.path.join(plst, SHEET + ".plist"), row_plist(SHEET, FRAMES, T))
    for name, frame, track in MODELS:
        write(os.path.join(root, "data", "res", "world2d", "2dmodel", name), model_xml(frame, track))
    particles = os.path.join(root, "data", "res", "world2d", "particles")
    write(os.path.join(particles, "Poisongas.plist"), GAS_PLIST)
    write_png(os.path.join(particles, "poisongas.png"), 32, 32, puff)


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: make-fish.py [ROOT]")
    main(os.path.abspath(sys.argv[1]) if len(sys.argv) == 2 else os.path.join(REPO, "assets"))
