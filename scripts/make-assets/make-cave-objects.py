#!/usr/bin/env python3
"""Makes the art of the cave stage's trigger zones and its bubbles: one sprite sheet,
data/res/world2d/txg/plst/cave.png with its frame list cave.plist, the 2D models that draw from it
under data/res/world2d/2dmodel/objects/ (spring.2dm, the spring pad that throws the hero up;
urchin.2dm, the sea urchin that ends the stage; speedshell.2dm, the shell that speeds the hero up),
and the bubble particles data/res/world2d/particles/Bubbles.plist with their picture bubbles.png
(the lantern's bubbles and the cave's particle line).

Every pixel is drawn here; nothing is downloaded. Usage: make-cave-objects.py [ROOT]; ROOT is the
package folder to write into (the repository's assets/ by default). The outputs are committed."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
from pngfile import write_png  # noqa: E402
sys.path.insert(0, HERE)  # also when another script loads this one by its path
from sheetkit import row_plist, write  # noqa: E402

T = 64  # pixels per frame cell
SHEET = "cave"
# A model names a frame as <txg path>|<frame>; the sheet is found under txg/plst/ by that path.
TXG = "data\\res\\world2d\\txg\\%s.txg" % SHEET
CLEAR = (0, 0, 0, 0)


def spring(x, y):
    """A red pad on a steel coil, standing on the cell's floor."""
    if 18 <= y < 26 and 6 <= x < 58:
        return (220, 60, 50, 255) if y > 19 else (250, 140, 120, 255)
    if 26 <= y < 58 and 18 <= x < 46:
        turn = (y - 26) % 8
        if turn < 3 and abs(x - 32) < 14:
            return (150, 160, 175, 255) if turn else (210, 215, 225, 255)
    if 58 <= y < 64 and 10 <= x < 54:
        return (80, 86, 96, 255)
    return CLEAR


def urchin(x, y):
    """A dark purple ball with long spines."""
    dx, dy = x + 0.5 - 32, y + 0.5 - 38
    r = math.hypot(dx, dy)
    if r <= 14:
        return (170, 110, 190, 255) if math.hypot(dx + 5, dy + 5) <= 4 else (90, 40, 110, 255)
    angle = math.atan2(dy, dx)
    spine = abs(math.sin(angle * 8))
    if r <= 14 + 14 * spine ** 6 and spine > 0.9:
        return (60, 20, 80, 255)
    return CLEAR


def speedshell(x, y):
    """A spiral shell with two white speed stripes behind it."""
    dx, dy = x + 0.5 - 36, y + 0.5 - 36
    r = math.hypot(dx, dy)
    if r <= 20:
        band = int(r + math.atan2(dy, dx) * 3.2) % 6
        return (250, 200, 90, 255) if band < 3 else (220, 140, 50, 255)
    if 4 <= x < 14 and (26 <= y < 30 or 40 <= y < 44):
        return (255, 255, 255, 200)
    return CLEAR


def bubble(x, y):
    """The particle: a pale ring with a shine."""
    r = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
    if math.hypot(x + 0.5 - 11, y + 0.5 - 11) <= 3:
        return (255, 255, 255, 230)
    if 11 <= r <= 14:
        return (210, 240, 255, 220)
    if r < 11:
        return (170, 220, 250, 60)
    return CLEAR


FRAMES = [("spring", spring), ("urchin", urchin), ("speedshell", speedshell)]

# (file, link, frame, track): one picture each, and a track that shows what the zone does.
BOUNCE = ("bounce", "turn_back", [(0, "0,0", "1,1"), (500, "0,-4", "1.05,0.9")])
PRICKLE = ("prickle", "turn_back", [(0, "0,0", "1,1"), (700, "0,0", "1.1,1.1")])
SWAY = ("sway", "turn_back", [(0, "-2,0", "1,1"), (600, "2,2", "1,1")])
MODELS = [
    ("objects/spring.2dm", "Spring", "spring", BOUNCE),
    ("objects/urchin.2dm", "Urchin", "urchin", PRICKLE),
    ("objects/speedshell.2dm", "Shell", "speedshell", SWAY),
]
# The actions a stage object plays, and the one looks set it asks for.
ACTIONS = ("stand", "action", "move", "attack", "hurt", "die")

BUBBLES_PLIST = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>duration</key><real>-1</real>
  <key>maxCount</key><integer>24</integer>
  <key>rate</key><real>6</real>
  <key>life</key><real>3</real>
  <key>lifeVariance</key><real>0.8</real>
  <key>speed</key><real>40</real>
  <key>speedVariance</key><real>12</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><real>12</real>
  <key>spreadX</key><real>20</real>
  <key>spreadY</key><real>4</real>
  <key>startSize</key><real>10</real>
  <key>startSizeVariance</key><real>4</real>
  <key>endSize</key><real>18</real>
  <key>startColor</key><array><real>0.85</real><real>0.95</real><real>1</real><real>0.9</real></array>
  <key>endColor</key><array><real>0.7</real><real>0.9</real><real>1</real><real>0</real></array>
  <key>texture</key><string>bubbles.png</string>
</dict>
</plist>
"""


def model_xml(link, frame, track):
    name, cycle, keys = track
    out = ['<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n',
           '  <Link Name="%s" Type="Image" Pos="0,0" KeyPoint="0,0" Filename="%s|%s"/>\n' % (link, TXG, frame),
           '  <Track Name="%s" CycleType="%s">\n' % (name, cycle)]
    out += ['    <Key Time="%d" iPos="%s" iScale="%s"/>\n' % key for key in keys]
    out.append("  </Track>\n")
    out += ['  <Action Name="%s"><Bind Name="%s" BindTrack="%s"/></Action>\n' % (a, link, name) for a in ACTIONS]
    out.append('  <Looks Name="looks"><Unit Name="%s" Visible="true"/></Looks>\n</Vumo>\n' % link)
    return "".join(out)


def main(root):
    world = os.path.join(root, "data", "res", "world2d")
    plst = os.path.join(world, "txg", "plst")
    os.makedirs(plst, exist_ok=True)
    write_png(os.path.join(plst, SHEET + ".png"), T * len(FRAMES), T, lambda x, y: FRAMES[x // T][1](x % T, y))
    write(os.path.join(plst, SHEET + ".plist"), row_plist(SHEET, FRAMES, T))
    for name, link, frame, track in MODELS:
        write(os.path.join(world, "2dmodel", name), model_xml(link, frame, track))
    particles = os.path.join(world, "particles")
    write(os.path.join(particles, "Bubbles.plist"), BUBBLES_PLIST)
    write_png(os.path.join(particles, "bubbles.png"), 32, 32, bubble)


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: make-cave-objects.py [ROOT]")
    main(os.path.abspath(sys.argv[1]) if len(sys.argv) == 2 else os.path.join(REPO, "assets"))
