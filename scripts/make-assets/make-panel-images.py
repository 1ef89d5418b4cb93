#!/usr/bin/env python3
"""Makes the pictures of the about and help panels, the joystick and the plain region colours:

    data/Export/panels/*.png        boxes, title discs and back buttons of the about and help
                                    panels, and the joystick's background and thumb
    data/res/img/region/back_black.png, back_white.png
                                    the darkness mask's cell and the drama layer's cover

The shapes come from the distance functions of make-ui-images.py, so the panels match the battle
panels; the layouts' labels use that script's font (data/Export/fonts/hud.fnt). The region colours
are small solid squares the screens stretch. Nothing is downloaded. Run it from anywhere; the
outputs are committed:

    python3 scripts/make-assets/make-panel-images.py [ASSETS_DIR]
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
    spec = importlib.util.spec_from_file_location("make_ui_images", os.path.join(HERE, "make-ui-images.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


ui = _load_ui()
Picture, box, circle, ring, polygon, segment, union = (
    ui.Picture, ui.box, ui.circle, ui.ring, ui.polygon, ui.segment, ui.union)
WHITE, SEA, SEA_LIGHT, INK = ui.WHITE, ui.SEA, ui.SEA_LIGHT, ui.INK

SHADOW = (0, 0, 0, 90)
BOX_DEEP = (24, 78, 120, 245)
BOX_FILL = (40, 110, 160, 255)
REGION_SIZE = 8


def panel_box(width, height):
    """A rounded box with a white rim, like the battle panels' box, at any size."""
    pic = Picture(width, height)
    cx, cy = width / 2, height / 2
    pic.fill(box(cx, cy + 4, cx - 6, cy - 8, 30), SHADOW)
    pic.fill(box(cx, cy, cx - 8, cy - 8, 28), BOX_DEEP)
    pic.fill(box(cx, cy, cx - 20, cy - 20, 18), BOX_FILL)
    pic.fill(lambda x, y: abs(box(cx, cy, cx - 10, cy - 10, 26)(x, y)) - 2.5, WHITE)
    return pic


def title_disc(size, glyph):
    """A sea-blue disc with a white rim and a white glyph(picture, centre, radius)."""
    pic = Picture(size, size)
    c = size / 2
    pic.fill(circle(c, c + 2, c - 2), SHADOW)
    pic.fill(circle(c, c, c - 3), SEA[:3] + (255,))
    pic.fill(ring(c, c, c - 6, 5), WHITE)
    glyph(pic, c, c - 6)
    return pic


def glyph_info(pic, c, r):
    """A lower-case i: a dot over a rounded bar."""
    pic.fill(circle(c, c - r * 0.42, r * 0.13), WHITE)
    pic.fill(box(c, c + r * 0.2, r * 0.1, r * 0.36, r * 0.08), WHITE)


def glyph_question(pic, c, r):
    """A question mark: a hook and a dot."""
    s = r * 0.3
    pic.fill(ui.arc(c, c - s * 0.9, s, r * 0.13, 330, 180), WHITE)
    pic.fill(segment(c + s * math.cos(math.radians(330)), c - s * 0.9 - s * math.sin(math.radians(330)),
                     c, c + s * 0.6, r * 0.13), WHITE)
    pic.fill(circle(c, c + s * 1.45, r * 0.09), WHITE)


def back_button(fill):
    """A 72-pixel round button with a return arrow."""
    def glyph(pic, c, r, colour):
        s = r * 0.45
        pic.fill(ui.arc(c + s * 0.15, c + s * 0.1, s * 0.75, r * 0.13, 270, 90), colour)
        pic.fill(segment(c - s * 0.5, c - s * 0.65, c + s * 0.15, c - s * 0.65, r * 0.13), colour)
        pic.fill(polygon([(c - s * 1.05, c - s * 0.65), (c - s * 0.4, c - s * 1.15), (c - s * 0.4, c - s * 0.15)]),
                 colour)
    return ui.round_button(72, glyph, fill)


def rocker_back(size):
    """The joystick's background: a dim disc with a rim and four direction marks."""
    pic = Picture(size, size)
    c = size / 2
    pic.fill(circle(c, c, c - 2), (10, 30, 50, 120))
    pic.fill(ring(c, c, c - 5, 4), (255, 255, 255, 170))
    k = size * 0.06
    for ax, ay in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        tip = (c + ax * (c - 14), c + ay * (c - 14))
        base = (c + ax * (c - 14 - k * 1.4), c + ay * (c - 14 - k * 1.4))
        pic.fill(polygon([tip, (base[0] + ay * k, base[1] - ax * k), (base[0] - ay * k, base[1] + ax * k)]),
                 (255, 255, 255, 170))
    return pic


def rocker_thumb(size):
    """The joystick's thumb: a light disc with a white rim."""
    pic = Picture(size, size)
    c = size / 2
    pic.fill(circle(c, c + 2, c - 2), SHADOW)
    pic.fill(circle(c, c, c - 3), SEA_LIGHT[:3] + (235,))
    pic.fill(ring(c, c, c - 5, 4), WHITE)
    pic.fill(circle(c - c * 0.25, c - c * 0.3, c * 0.18), (255, 255, 255, 110))
    return pic


def solid(path, colour):
    write_png(path, REGION_SIZE, REGION_SIZE, lambda x, y: colour)
    print(os.path.relpath(path, REPO))


def run(assets):
    panels = os.path.join(assets, "data", "Export", "panels")
    os.makedirs(panels, exist_ok=True)
    panel_box(800, 460).save(os.path.join(panels, "about_box.png"))
    panel_box(1000, 450).save(os.path.join(panels, "help_box.png"))
    title_disc(110, glyph_info).save(os.path.join(panels, "title_about.png"))
    title_disc(110, glyph_question).save(os.path.join(panels, "title_help.png"))
    back_button(SEA[:3] + (255,)).save(os.path.join(panels, "btn_back.png"))
    back_button(tuple(min(255, v + 50) for v in SEA[:3]) + (255,)).save(os.path.join(panels, "btn_back_pressed.png"))
    rocker_back(200).save(os.path.join(panels, "rocker_back.png"))
    rocker_thumb(84).save(os.path.join(panels, "rocker_thumb.png"))

    region = os.path.join(assets, "data", "res", "img", "region")
    os.makedirs(region, exist_ok=True)
    solid(os.path.join(region, "back_black.png"), (0, 0, 0, 255))
    solid(os.path.join(region, "back_white.png"), (255, 255, 255, 255))


if __name__ == "__main__":
    run(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(REPO, "assets"))
