#!/usr/bin/env python3
"""Makes the art of the standing and walking scene hazards and the pickup stars: one sprite sheet,
data/res/world2d/txg/plst/hazards_b.png with its frame list hazards_b.plist, and the 2D models that
draw from it under data/res/world2d/2dmodel/hazards/: star.2dm (coin star), shield_star.2dm
(protection), life_star.2dm, spike.2dm, mine.2dm, biter.2dm, squid.2dm, bumper.2dm and turret.2dm;
and the one-shot sequences of the squid's ink and the bumper's bump, sprite/changjing_WuZeiMoZhi.sp2
and sprite/changjing_XiangPilLeiAttack.sp2 with their sheets txg/plst/changjing_WuZeiMoZhi.png and
changjing_XiangPilLeiAttack.png (and .plist).

Every pixel is drawn here; nothing is downloaded. Usage: make-hazards-b.py [ROOT]; ROOT is the
package folder to write into (the repository's assets/ by default). The outputs under assets/ are
committed."""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
from pngfile import write_png  # noqa: E402

# The model and sheet writers are the stage objects' own.
_spec = importlib.util.spec_from_file_location("make_objects", os.path.join(HERE, "make-objects.py"))
objects = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(objects)
objects.SHEET = "hazards_b"
objects.TXG = "data\\res\\world2d\\txg\\%s.txg" % objects.SHEET
objects.ACTIONS = ("stand", "action", "move", "attack", "hurt", "die")
# The sequence writers and picture shapes are the hero effects' own.
_spec = importlib.util.spec_from_file_location("make_hero_effects", os.path.join(HERE, "make-hero-effects.py"))
effects = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(effects)

T = objects.T
disc, ring, box, layers = objects.disc, objects.ring, objects.box, objects.layers


def star(cx, cy, r):
    """A five-pointed star: inside when the angle's radius is under the star's outline."""
    import math

    def inside(x, y):
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        d = math.hypot(dx, dy)
        a = (math.atan2(dy, dx) + math.pi / 2) % (2 * math.pi / 5) - math.pi / 5
        return d <= r * (0.45 + 0.55 * (1 - abs(a) / (math.pi / 5)))
    return inside


def spikes(x, y):
    # Three upward teeth on a base.
    if y >= 52:
        return (80, 90, 110, 255)
    for cx in (12, 32, 52):
        if abs(x - cx) * 3 < (y - 8) and y < 52:
            return (200, 210, 230, 255)
    return objects.CLEAR


FRAMES = [
    ("star", layers((star(32, 32, 26), (230, 170, 20, 255)), (star(32, 32, 20), (255, 220, 60, 255)))),
    ("shield_star", layers((star(32, 32, 26), (40, 120, 220, 255)), (star(32, 32, 20), (120, 200, 255, 255)),
                           (disc(32, 32, 6), (255, 255, 255, 255)))),
    ("life_star", layers((star(32, 32, 26), (200, 40, 70, 255)), (star(32, 32, 20), (255, 120, 140, 255)))),
    ("spike", spikes),
    ("mine", layers((box(30, 4, 34, 60), (60, 60, 60, 255)), (box(4, 30, 60, 34), (60, 60, 60, 255)),
                    (disc(32, 32, 20), (50, 50, 56, 255)), (disc(26, 26, 4), (200, 60, 40, 255)))),
    ("biter", layers((disc(32, 32, 26), (120, 60, 160, 255)), (box(12, 36, 52, 46), (250, 250, 250, 255)),
                     (disc(22, 22, 5), (255, 255, 255, 255)), (disc(42, 22, 5), (255, 255, 255, 255)),
                     (disc(22, 22, 2), (0, 0, 0, 255)), (disc(42, 22, 2), (0, 0, 0, 255)))),
    ("squid", layers((box(18, 36, 46, 60), (230, 120, 90, 255)), (disc(32, 26, 18), (240, 140, 110, 255)),
                     (disc(26, 24, 3), (20, 20, 20, 255)), (disc(38, 24, 3), (20, 20, 20, 255)))),
    ("bumper", layers((disc(32, 32, 28), (220, 60, 160, 255)), (ring(32, 32, 16, 22), (255, 180, 230, 255)))),
    ("turret", layers((box(8, 40, 56, 60), (90, 100, 90, 255)), (disc(32, 38, 14), (120, 140, 110, 255)),
                      (box(32, 32, 62, 40), (60, 70, 60, 255)))),
]

GRID = ["looks", "stand", "move", "move_up", "move_down"]


def model(name, link, frame, track):
    return ("hazards/%s.2dm" % name, [(link, frame)], {look: [link] for look in GRID}, track, {})


MODELS = [
    model("star", "Star", "star", objects.SPIN),
    model("shield_star", "Star", "shield_star", objects.SPIN),
    model("life_star", "Star", "life_star", objects.SPIN),
    model("spike", "Spike", "spike", objects.STILL),
    model("mine", "Mine", "mine", objects.BOB),
    model("biter", "Biter", "biter", objects.BOB),
    model("squid", "Squid", "squid", objects.BOB),
    model("bumper", "Bumper", "bumper", objects.BOB),
    model("turret", "Turret", "turret", objects.STILL),
]


INK = "changjing_WuZeiMoZhi"
BUMP = "changjing_XiangPilLeiAttack"
EFFECT_FRAMES = 6


def ink_frame(i):
    # Dark blots that spread and thin out.
    size, t = 96, (i + 1) / EFFECT_FRAMES
    pic = effects.Picture(size, size)
    alpha = int(230 * (1.0 - 0.7 * t))
    for dx, dy, r in ((0, 0, 14), (-18, -10, 9), (16, -14, 8), (-12, 16, 8), (18, 12, 10)):
        pic.fill(effects.circle(48 + dx * (0.5 + t), 48 + dy * (0.5 + t), r * (0.6 + 0.6 * t)), (30, 20, 50, alpha))
    return pic


def bump_frame(i):
    # Two pink rings that grow and fade.
    size, t = 96, (i + 1) / EFFECT_FRAMES
    pic = effects.Picture(size, size)
    alpha = int(255 * (1.0 - 0.8 * t))
    pic.fill(effects.ring(48, 48, 14 + 30 * t, 5), (255, 120, 200, alpha))
    pic.fill(effects.ring(48, 48, 6 + 20 * t, 3), (255, 220, 240, alpha))
    return pic


def make_effect(world2d, key, frame):
    names = ["%s_%d" % (key, i + 1) for i in range(EFFECT_FRAMES)]
    effects.write_sheet(world2d, key, {name: frame(i) for i, name in enumerate(names)})
    effects.write_text(os.path.join(world2d, "sprite", key + ".sp2"), effects.sequence(key, names, 300, True))


def main(root):
    plst = os.path.join(root, "data", "res", "world2d", "txg", "plst")
    os.makedirs(plst, exist_ok=True)
    write_png(os.path.join(plst, objects.SHEET + ".png"), T * len(FRAMES), T,
              lambda x, y: FRAMES[x // T][1](x % T, y))
    objects.write(os.path.join(plst, objects.SHEET + ".plist"), objects.row_plist(objects.SHEET, FRAMES, T))
    for name, links, looks, track, extra in MODELS:
        objects.write(os.path.join(root, "data", "res", "world2d", "2dmodel", name),
                      objects.model_xml(links, looks, track, extra))
    world2d = os.path.join(root, "data", "res", "world2d")
    make_effect(world2d, INK, ink_frame)
    make_effect(world2d, BUMP, bump_frame)


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: make-hazards-b.py [ROOT]")
    main(os.path.abspath(sys.argv[1]) if len(sys.argv) == 2 else os.path.join(REPO, "assets"))
