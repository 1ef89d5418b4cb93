#!/usr/bin/env python3
"""Makes what the actors' blood bars and floating numbers draw: the bars' back
data/res/img/region/back_gray.png and second-bar fill back_hardblue.png (the first bar fills with
the dialog's back_pink.png), and the numbers' bitmap font data/ui/KristenITC_20.fnt with
KristenITC_20.png ("-12", "exp+5", "hp+3").

The backs are flat 8-pixel squares that the bars stretch; the font is Liberation Sans Bold rendered
by our own font maker (scripts/demo-assets/make_font.cpp, built with the SDL2 development packages).
Nothing is downloaded. Run it from anywhere; the outputs are committed:

    python3 scripts/make-assets/make-battle-bars.py [ASSETS_DIR]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
from pngfile import write_png  # noqa: E402
sys.path.insert(0, HERE)
from sheetkit import make_bitmap_font  # noqa: E402

FONT_NAME = "KristenITC_20"
FONT_SIZE = 20


def make_font(out):
    make_bitmap_font(out, FONT_NAME, FONT_SIZE)


def run(assets):
    region = os.path.join(assets, "data", "res", "img", "region")
    os.makedirs(region, exist_ok=True)
    for name, colour in (("back_gray.png", (70, 74, 82, 255)), ("back_hardblue.png", (40, 90, 200, 255))):
        write_png(os.path.join(region, name), 8, 8, lambda x, y, c=colour: c)
        print(os.path.relpath(os.path.join(region, name), REPO))
    make_font(os.path.join(assets, "data", "ui"))


if __name__ == "__main__":
    run(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(REPO, "assets"))
