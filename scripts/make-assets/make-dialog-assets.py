#!/usr/bin/env python3
"""Makes what the story-dialog screen draws: its backs (data/res/img/background.png,
data/res/img/btnback.png, data/res/img/region/back_trans.png, back_pink.png, back_blue.png) and its
bitmap font data/ui/KaiTi24.fnt with KaiTi24.png.

The font holds printable ASCII and every other character of the dialog files (assets/pack0/dialog/)
and the string table (assets/pack0/config/in.xml), rendered from WenQuanYi Micro Hei (Debian's
fonts-wqy-microhei) by our own font maker, scripts/demo-assets/make_font.cpp, built here with the SDL2
development packages after swapping in that font file and that character list. Nothing is downloaded.
Run it from anywhere; the outputs are committed:

    python3 scripts/make-assets/make-dialog-assets.py [ASSETS_DIR]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
from pngfile import write_png  # noqa: E402
sys.path.insert(0, HERE)
from sheetkit import make_bitmap_font  # noqa: E402

FONT_FILE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
FONT_NAME = "KaiTi24"
FONT_SIZE = 24
PAGE_WIDTH = 1024


def flat(path, width, height, colour):
    write_png(path, width, height, lambda x, y: colour)


def background(path, width=64, height=36):
    """The whisper background: a calm sea getting darker towards the bottom."""
    def pixel(x, y):
        t = y / (height - 1)
        return (int(190 - 90 * t), int(220 - 80 * t), int(235 - 40 * t), 255)
    write_png(path, width, height, pixel)


def button(path, width=100, height=48, radius=14):
    """The answer buttons' back: a light rounded box with a dark rim."""
    def inside(x, y, inset):
        cx = min(max(x, radius), width - 1 - radius)
        cy = min(max(y, radius), height - 1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= (radius - inset) ** 2

    def pixel(x, y):
        if not inside(x, y, 0):
            return (0, 0, 0, 0)
        if not inside(x, y, 3):
            return (40, 70, 100, 255)
        return (245, 235, 200, 255)
    write_png(path, width, height, pixel)


def characters(assets):
    """Code points the font must hold: printable ASCII, then the rest of the texts, in order."""
    codes = list(range(32, 127))
    seen = set(codes)
    dialogs = os.path.join(assets, "pack0", "dialog")
    # listdir, not a glob: the maps' dialog file is named ".xml".
    files = [os.path.join(dialogs, n) for n in sorted(os.listdir(dialogs)) if n.endswith(".xml")]
    files.append(os.path.join(assets, "pack0", "config", "in.xml"))
    for name in files:
        if not os.path.exists(name):
            continue
        with open(name, encoding="utf-8") as f:
            for c in f.read():
                if ord(c) > 126 and ord(c) not in seen:
                    seen.add(ord(c))
                    codes.append(ord(c))
    return codes


def font_maker_source(codes):
    """make_font.cpp with our font file, our characters and a wider page."""
    with open(os.path.join(REPO, "scripts", "demo-assets", "make_font.cpp"), encoding="utf-8") as f:
        source = f.read()
    swaps = [
        ('"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"', '"%s"' % FONT_FILE),
        ("const int kPageWidth = 256;", "const int kPageWidth = %d;" % PAGE_WIDTH),
        ("for (int c = 32; c < 127; ++c) {", "for (int c : kCodes) {"),
        ("namespace {\n", "namespace {\n\nconst int kCodes[] = {%s};\n" % ", ".join(str(c) for c in codes)),
        ("Tolvane Demo", "Tolvane Dialog"),
    ]
    for old, new in swaps:
        if old not in source:
            sys.exit("make_font.cpp changed: cannot find %r" % old)
        source = source.replace(old, new, 1)
    return source


def make_font(out, codes):
    make_bitmap_font(out, FONT_NAME, FONT_SIZE, font_maker_source(codes))


def run(assets):
    img = os.path.join(assets, "data", "res", "img")
    region = os.path.join(img, "region")
    os.makedirs(region, exist_ok=True)
    background(os.path.join(img, "background.png"))
    button(os.path.join(img, "btnback.png"))
    # 8 pixels a side: the screen scales these by an eighth of the view to fill it.
    flat(os.path.join(region, "back_trans.png"), 8, 8, (0, 0, 0, 0))
    flat(os.path.join(region, "back_pink.png"), 8, 8, (250, 200, 215, 255))
    flat(os.path.join(region, "back_blue.png"), 8, 8, (190, 215, 250, 255))
    for name in ("background.png", "btnback.png", "region/back_trans.png", "region/back_pink.png",
                 "region/back_blue.png"):
        print(os.path.relpath(os.path.join(img, name), REPO))
    make_font(os.path.join(assets, "data", "ui"), characters(assets))


if __name__ == "__main__":
    run(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(REPO, "assets"))
