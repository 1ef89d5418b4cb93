#!/usr/bin/env python3
"""Makes the pictures of the stage-selection page, the loading screen and the splash screen:

    data/res/img/stageopen.png, stagelock.png   the stage buttons (open; locked and pressed)
    data/res/img/Default-568h@2x.png            the splash picture
    data/Export/stageselect/*.png               title, page and back buttons of the stage page
    data/Export/loading/*.png                   the loading bar and its frame

The shapes come from the distance functions of make-ui-images.py, so the pages match the battle
panels; the layouts' labels use that script's font (data/Export/fonts/hud.fnt). Nothing is
downloaded. Run it from anywhere; the outputs are committed:

    python3 scripts/make-assets/make-stage-select-images.py [ASSETS_DIR]
"""
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
from pngfile import write_png  # noqa: E402


def _load_ui():
    sys.dont_write_bytecode = True  # no __pycache__ beside the committed scripts
    spec = importlib.util.spec_from_file_location("make_ui_images", os.path.join(HERE, "make-ui-images.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


ui = _load_ui()
Picture, box, circle, ring, polygon, segment, union, minus, star = (
    ui.Picture, ui.box, ui.circle, ui.ring, ui.polygon, ui.segment, ui.union, ui.minus, ui.star)
WHITE, SEA, SEA_LIGHT, GOLD, GREEN = ui.WHITE, ui.SEA, ui.SEA_LIGHT, ui.GOLD, ui.GREEN

STAGE_BUTTON = 140
OPEN_FILL = (40, 140, 200, 255)
OPEN_LIGHT = (90, 190, 235, 255)
LOCK_FILL = (96, 108, 122, 255)
LOCK_DARK = (60, 68, 80, 255)
SHADOW = (0, 0, 0, 80)
SPLASH_W, SPLASH_H = 1136, 640


def stage_button(fill, inner, locked):
    """A rounded tile with a white rim; a locked tile carries a padlock under its number."""
    size = STAGE_BUTTON
    c = size / 2
    pic = Picture(size, size)
    pic.fill(box(c, c + 3, c - 4, c - 6, 26), SHADOW)
    pic.fill(box(c, c, c - 6, c - 6, 24), fill)
    pic.fill(box(c, c - 8, c - 16, c - 24, 16), inner)
    pic.fill(lambda x, y: abs(box(c, c, c - 9, c - 9, 21)(x, y)) - 2.5, WHITE)
    if locked:
        # Shackle and body of a small padlock at the foot of the tile.
        pic.fill(ui.arc(c, 104, 9, 4, 0, 180), WHITE)
        pic.fill(box(c, 114, 14, 9, 3), WHITE)
        pic.fill(circle(c, 113, 2.5), LOCK_DARK)
    else:
        for dx in (-22, 0, 22):
            pic.fill(star(c + dx, 110, 8, 3.6), GOLD)
    return pic


def title(width, height):
    """A ribbon with a flag between two stars."""
    pic = Picture(width, height)
    cx, cy = width / 2, height / 2
    pic.fill(polygon([(0, 18), (60, 18), (60, height - 6), (0, height - 6), (22, cy + 6)]), (20, 80, 130, 255))
    pic.fill(polygon([(width, 18), (width - 60, 18), (width - 60, height - 6), (width, height - 6),
                      (width - 22, cy + 6)]), (20, 80, 130, 255))
    pic.fill(box(cx, cy - 4, cx - 40, cy - 10, 14), SEA_LIGHT)
    pic.fill(lambda x, y: abs(box(cx, cy - 4, cx - 44, cy - 14, 10)(x, y)) - 2, WHITE)
    pic.fill(box(cx - 10, cy - 4, 3, 26), WHITE)
    pic.fill(polygon([(cx - 7, cy - 30), (cx + 34, cy - 16), (cx - 7, cy - 2)]), ui.RED)
    for dx in (-110, 110):
        pic.fill(star(cx + dx, cy - 4, 22, 10), GOLD)
    return pic


def back_button(fill):
    """A 120 x 60 pill with a return arrow."""
    w, h = 120, 60
    pic = Picture(w, h)
    pic.fill(box(w / 2, h / 2 + 2, w / 2 - 2, h / 2 - 3, h / 2 - 3), SHADOW)
    pic.fill(box(w / 2, h / 2, w / 2 - 3, h / 2 - 3, h / 2 - 3), fill)
    pic.fill(lambda x, y: abs(box(w / 2, h / 2, w / 2 - 6, h / 2 - 6, h / 2 - 6)(x, y)) - 2, WHITE)
    pic.fill(ui.arc(w / 2 + 6, h / 2 + 2, 13, 5, 270, 90), WHITE)
    pic.fill(segment(w / 2 - 16, h / 2 - 11, w / 2 + 6, h / 2 - 11, 5), WHITE)
    pic.fill(polygon([(w / 2 - 26, h / 2 - 11), (w / 2 - 12, h / 2 - 21), (w / 2 - 12, h / 2 - 1)]), WHITE)
    return pic


def bar(width, height, fill, light):
    pic = Picture(width, height)
    r = height / 2
    pic.fill(box(width / 2, r, width / 2 - 1, r - 1, r - 1), fill)
    pic.fill(box(width / 2, r * 0.7, width / 2 - 8, r * 0.3, r * 0.3), light)
    return pic


def bar_frame(width, height):
    pic = Picture(width, height)
    r = height / 2
    pic.fill(box(width / 2, r, width / 2 - 1, r - 1, r - 1), (6, 24, 44, 230))
    pic.fill(lambda x, y: abs(box(width / 2, r, width / 2 - 3, r - 3, r - 3)(x, y)) - 2, WHITE)
    return pic


def splash(path):
    """A sea from light to deep with sand, weed, bubbles and a fish, stretched over the screen."""
    pic = Picture(SPLASH_W, SPLASH_H)
    top, deep = (70, 170, 220), (8, 34, 70)
    for y in range(SPLASH_H):
        t = y / (SPLASH_H - 1)
        colour = tuple((a + (b - a) * t) / 255.0 for a, b in zip(top, deep)) + (1.0,)
        pic.px[y] = [colour] * SPLASH_W
    # Light falling through the surface.
    for x0 in (180, 420, 700, 930):
        pic.fill(polygon([(x0, 0), (x0 + 70, 0), (x0 + 10, 580), (x0 - 60, 580)]), (255, 255, 255, 22),
                 (x0 - 60, 0, x0 + 70, 580))
    def sand(x, y):
        return (560 + 18 * math.sin(x / 90.0)) - y
    pic.fill(sand, (214, 186, 120, 255), (0, 530, SPLASH_W, SPLASH_H))
    for x0, h in ((90, 150), (130, 110), (990, 170), (1040, 120)):
        pic.fill(segment(x0, 580, x0 + 14, 580 - h, 12), (40, 150, 90, 255), (x0 - 20, 560 - h, x0 + 40, 600))
    # The fish: body, tail, fin and eye.
    fx, fy = 568, 300
    pic.fill(union(lambda x, y: math.hypot((x - fx) / 150.0, (y - fy) / 82.0) * 82.0 - 82.0,
                   polygon([(fx + 120, fy), (fx + 230, fy - 80), (fx + 210, fy), (fx + 230, fy + 80)])),
             GOLD, (fx - 160, fy - 100, fx + 240, fy + 100))
    pic.fill(polygon([(fx - 20, fy - 76), (fx + 60, fy - 120), (fx + 70, fy - 66)]), (240, 150, 40, 255),
             (fx - 30, fy - 130, fx + 80, fy - 60))
    pic.fill(segment(fx + 40, fy - 50, fx + 40, fy + 50, 8), (240, 150, 40, 255), (fx + 20, fy - 60, fx + 60, fy + 60))
    pic.fill(circle(fx - 80, fy - 18, 18), WHITE, (fx - 100, fy - 40, fx - 60, fy + 4))
    pic.fill(circle(fx - 84, fy - 18, 9), ui.INK, (fx - 100, fy - 30, fx - 70, fy - 6))
    for bx, by, r in ((400, 200, 16), (380, 140, 10), (410, 90, 7), (760, 420, 12), (790, 360, 8), (240, 380, 9)):
        pic.fill(ring(bx, by, r, 3), (255, 255, 255, 200), (bx - r - 3, by - r - 3, bx + r + 3, by + r + 3))
    pic.save(path)


def run(assets):
    img = os.path.join(assets, "data", "res", "img")
    stage = os.path.join(assets, "data", "Export", "stageselect")
    loading = os.path.join(assets, "data", "Export", "loading")
    for folder in (img, stage, loading):
        os.makedirs(folder, exist_ok=True)
    stage_button(OPEN_FILL, OPEN_LIGHT, False).save(os.path.join(img, "stageopen.png"))
    stage_button(LOCK_FILL, LOCK_DARK, True).save(os.path.join(img, "stagelock.png"))
    splash(os.path.join(img, "Default-568h@2x.png"))

    title(460, 110).save(os.path.join(stage, "title.png"))
    back_button(SEA).save(os.path.join(stage, "back.png"))
    back_button(SEA_LIGHT).save(os.path.join(stage, "back_pressed.png"))
    for name, direction in (("page_up", "left"), ("page_down", "right")):
        ui.round_button(100, ui.glyph_arrow(direction), SEA).save(os.path.join(stage, name + ".png"))
        ui.round_button(100, ui.glyph_arrow(direction), SEA_LIGHT).save(os.path.join(stage, name + "_pressed.png"))

    bar_frame(640, 52).save(os.path.join(loading, "bar_frame.png"))
    bar(620, 34, GREEN, (150, 230, 170, 255)).save(os.path.join(loading, "bar.png"))


if __name__ == "__main__":
    run(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(REPO, "assets"))
