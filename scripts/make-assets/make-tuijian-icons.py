#!/usr/bin/env python3
"""Makes the placeholder icons of the built-in recommendation list: assets/data/res/img/tuijianicon/N.png
for the slots 1 to 21. Each is a 64-pixel rounded tile in its own colour with the slot number drawn
on it in a 5 x 7 pixel font. Every pixel is drawn here; nothing is downloaded. Run it from anywhere;
the outputs are committed:

    python3 scripts/make-assets/make-tuijian-icons.py [ASSETS_DIR]
"""
import colorsys
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
from pngfile import write_png  # noqa: E402


if len(sys.argv) > 2:
    sys.exit("usage: make-tuijian-icons.py [ASSETS_DIR]")
ASSETS = os.path.abspath(sys.argv[1]) if len(sys.argv) == 2 else os.path.join(REPO, "assets")
OUT = os.path.join(ASSETS, "data", "res", "img", "tuijianicon")
SLOTS = 21
SIZE = 64
RADIUS = 12
DOT = 4  # pixels per font dot

DIGITS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def inside_rounded(x, y):
    """Whether pixel (x, y) lies on the rounded tile."""
    cx = min(max(x, RADIUS), SIZE - 1 - RADIUS)
    cy = min(max(y, RADIUS), SIZE - 1 - RADIUS)
    return (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS ** 2


def icon(slot):
    r, g, b = (int(c * 255) for c in colorsys.hsv_to_rgb((slot * 0.137) % 1.0, 0.55, 0.85))
    text = str(slot)
    width = len(text) * 6 * DOT - DOT
    left = (SIZE - width) // 2
    top = (SIZE - 7 * DOT) // 2

    def pixel(x, y):
        if not inside_rounded(x, y):
            return (0, 0, 0, 0)
        gx, gy = (x - left) // DOT, (y - top) // DOT
        if x >= left and y >= top and gy < 7:
            index, column = divmod(gx, 6)
            if index < len(text) and column < 5 and DIGITS[text[index]][gy][column] == "1":
                return (255, 255, 255, 255)
        return (r, g, b, 255)

    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    for slot in range(1, SLOTS + 1):
        write_png(os.path.join(OUT, "%d.png" % slot), SIZE, SIZE, icon(slot))


if __name__ == "__main__":
    main()
