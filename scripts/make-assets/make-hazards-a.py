#!/usr/bin/env python3
"""Makes the art of the moving wall and the windmill: one sprite sheet,
data/res/world2d/txg/plst/hazards_a.png with its frame list hazards_a.plist, the models
hazards/barrier.2dm and hazards/fengche.2dm under data/res/world2d/2dmodel/, and under pack0/route/
their shapes, barrier_a.png and fengche_a.png (opaque where the hazard is solid, the same pictures
as the models draw), and the wall's route barrier_a_route.png (a red start mark, then a line the
wall walks back and forth: 192 pixels to the right).

Every pixel is drawn here; nothing is downloaded. Usage: make-hazards-a.py [ROOT]; ROOT is the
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

T = 128  # pixels per frame cell
SHEET = "hazards_a"
TXG = "data\\res\\world2d\\txg\\%s.txg" % SHEET
CLEAR = (0, 0, 0, 0)
ROUTE_LENGTH = 192


def wall(x, y):
    """A 64 x 128 column of riveted stone in the middle of the cell."""
    if not 32 <= x < 96:
        return CLEAR
    lx = x - 32
    if lx < 3 or lx >= 61 or y < 3 or y >= 125:
        return (70, 60, 55, 255)
    if (lx - 10) ** 2 + ((y % 32) - 16) ** 2 <= 9 or (lx - 54) ** 2 + ((y % 32) - 16) ** 2 <= 9:
        return (200, 190, 170, 255)
    return (130, 115, 100, 255) if (y // 16) % 2 else (145, 128, 110, 255)


def blades(x, y):
    """Four blades round a hub, 60 pixels long, the first pointing right."""
    dx, dy = x + 0.5 - T / 2, T / 2 - (y + 0.5)
    r = math.hypot(dx, dy)
    if r <= 9:
        return (90, 80, 70, 255)
    if r > 60:
        return CLEAR
    a = math.degrees(math.atan2(dy, dx)) % 90
    half = 9 + r * 0.08  # degrees of half a blade, wider at the tip
    if a <= half or a >= 90 - half:
        return (235, 235, 240, 255) if r < 56 else (200, 60, 50, 255)
    return CLEAR


FRAMES = [("barrier", wall), ("fengche", blades)]

STILL = ("still", "loop", [(0, "0,0", "1,1"), (1000, "0,0", "1,1")])
ACTIONS = ("stand", "action", "move", "attack", "hurt", "die")
LOOKS = ("looks", "stand", "move", "attack", "hurt")
MODELS = [("hazards/barrier.2dm", "Wall", "barrier"), ("hazards/fengche.2dm", "Blades", "fengche")]


def model_xml(link, frame):
    out = ['<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n']
    out.append('  <Link Name="%s" Type="Image" Pos="0,0" KeyPoint="0,0" Filename="%s|%s"/>\n' % (link, TXG, frame))
    name, cycle, keys = STILL
    out.append('  <Track Name="%s" CycleType="%s">\n' % (name, cycle))
    for time, pos, scale in keys:
        out.append('    <Key Time="%d" iPos="%s" iScale="%s"/>\n' % (time, pos, scale))
    out.append("  </Track>\n")
    for action in ACTIONS:
        out.append('  <Action Name="%s"><Bind Name="%s" BindTrack="%s"/></Action>\n' % (action, link, name))
    for look in LOOKS:
        out.append('  <Looks Name="%s"><Unit Name="%s" Visible="true"/></Looks>\n' % (look, link))
    out.append("</Vumo>\n")
    return "".join(out)


def route(x, y):
    if x == 0 and y == 1:
        return (255, 0, 0, 255)
    if 1 <= x <= ROUTE_LENGTH and y == 1:
        return (0, 0, 0, 255)
    return (255, 255, 255, 255)


def main(root):
    plst = os.path.join(root, "data", "res", "world2d", "txg", "plst")
    os.makedirs(plst, exist_ok=True)
    write_png(os.path.join(plst, SHEET + ".png"), T * len(FRAMES), T, lambda x, y: FRAMES[x // T][1](x % T, y))
    write(os.path.join(plst, SHEET + ".plist"), row_plist(SHEET, FRAMES, T))
    for name, link, frame in MODELS:
        write(os.path.join(root, "data", "res", "world2d", "2dmodel", name), model_xml(link, frame))
    routes = os.path.join(root, "pack0", "route")
    os.makedirs(routes, exist_ok=True)
    # The masks are the pictures themselves: only alpha counts.
    write_png(os.path.join(routes, "barrier_a.png"), T, T, wall)
    write_png(os.path.join(routes, "fengche_a.png"), T, T, blades)
    write_png(os.path.join(routes, "barrier_a_route.png"), ROUTE_LENGTH + 2, 3, route)


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: make-hazards-a.py [ROOT]")
    main(os.path.abspath(sys.argv[1]) if len(sys.argv) == 2 else os.path.join(REPO, "assets"))
