#!/usr/bin/env python3
"""Makes the pictures of the main menu and the message boxes:

    data/Export/mainmenu/background.png     the sea behind the menu (wide enough for 20:9 screens)
    data/Export/mainmenu/title.png          the ribbon under the game's title
    data/Export/mainmenu/btn_*.png          start, about, more, rate, home, settings, rank and the
                                            music and sound switches, each with its _pressed twin
    data/Export/messagebox/*.png            the box, its two wide buttons and the check box

The shapes come from the distance functions of make-ui-images.py, so the menu matches the battle
panels; the layouts' labels use that script's font (data/Export/fonts/hud.fnt) and the boxes its close
button (data/Export/ui/btn_close.png). Nothing is downloaded. Run it from anywhere; the outputs are
committed:

    python3 scripts/make-assets/make-menu-images.py [ASSETS_DIR]
"""
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def _load_ui():
    spec = importlib.util.spec_from_file_location("make_ui_images", os.path.join(HERE, "make-ui-images.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


ui = _load_ui()
REPO = ui.REPO
Picture, box, circle, ring, polygon, segment, union, minus, star = (
    ui.Picture, ui.box, ui.circle, ui.ring, ui.polygon, ui.segment, ui.union, ui.minus, ui.star)
WHITE, SEA, GOLD, RED, GREEN = ui.WHITE, ui.SEA, ui.GOLD, ui.RED, ui.GREEN

BACK_W, BACK_H = 1600, 720
ORANGE = (240, 150, 40, 255)
GREY = (110, 122, 136, 255)
SHADOW = (0, 0, 0, 80)


def lighter(colour):
    return tuple(min(255, v + 50) for v in colour[:3]) + (255,)


# --- glyphs: glyph(picture, centre, radius, colour) --------------------------------------------

def glyph_info(pic, c, r, colour):
    s = r * 0.5
    pic.fill(circle(c, c - s * 0.75, s * 0.2), colour)
    pic.fill(box(c, c + s * 0.25, s * 0.17, s * 0.58, 2), colour)


def glyph_more(pic, c, r, colour):
    s = r * 0.5
    for dx in (-0.75, 0.0, 0.75):
        pic.fill(circle(c + dx * s, c, s * 0.24), colour)


def glyph_star(pic, c, r, colour):
    pic.fill(star(c, c + r * 0.04, r * 0.58, r * 0.25), colour)


def glyph_gear(pic, c, r, colour):
    s = r * 0.5
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        tx, ty = c + math.cos(a) * s * 0.85, c - math.sin(a) * s * 0.85
        teeth.append(segment(c, c, tx, ty, s * 0.36))
    pic.fill(minus(union(circle(c, c, s * 0.7), *teeth), circle(c, c, s * 0.3)), colour)


def glyph_rank(pic, c, r, colour):
    # A podium of three steps with a star over the top one.
    s = r * 0.5
    pic.fill(box(c, c + s * 0.35, s * 0.3, s * 0.55), colour)
    pic.fill(box(c - s * 0.62, c + s * 0.55, s * 0.3, s * 0.35), colour)
    pic.fill(box(c + s * 0.62, c + s * 0.65, s * 0.3, s * 0.25), colour)
    pic.fill(star(c, c - s * 0.6, s * 0.36, s * 0.16), colour)


def glyph_note(pic, c, r, colour):
    s = r * 0.5
    pic.fill(circle(c - s * 0.35, c + s * 0.55, s * 0.3), colour)
    pic.fill(box(c - s * 0.1, c - s * 0.1, s * 0.08, s * 0.68), colour)
    pic.fill(polygon([(c - s * 0.18, c - s * 0.78), (c + s * 0.55, c - s * 0.45), (c + s * 0.55, c - s * 0.15),
                      (c - s * 0.18, c - s * 0.45)]), colour)


def glyph_speaker(pic, c, r, colour):
    s = r * 0.5
    pic.fill(polygon([(c - s * 0.8, c - s * 0.3), (c - s * 0.4, c - s * 0.3), (c + s * 0.1, c - s * 0.8),
                      (c + s * 0.1, c + s * 0.8), (c - s * 0.4, c + s * 0.3), (c - s * 0.8, c + s * 0.3)]), colour)
    pic.fill(ui.arc(c + s * 0.15, c, s * 0.45, s * 0.14, 300, 60), colour)
    pic.fill(ui.arc(c + s * 0.15, c, s * 0.8, s * 0.14, 310, 50), colour)


def muted(glyph):
    """The glyph struck through in red."""
    def draw(pic, c, r, colour):
        glyph(pic, c, r, colour)
        s = r * 0.62
        pic.fill(segment(c - s, c - s, c + s, c + s, r * 0.2), RED)
    return draw


# --- pictures -----------------------------------------------------------------------------------

def background(path):
    """A sea from light to deep with sand, weed, rocks and bubbles."""
    pic = Picture(BACK_W, BACK_H)
    top, deep = (86, 186, 230), (10, 40, 84)
    for y in range(BACK_H):
        t = y / (BACK_H - 1)
        colour = tuple((a + (b - a) * t) / 255.0 for a, b in zip(top, deep)) + (1.0,)
        pic.px[y] = [colour] * BACK_W
    for x0 in (160, 430, 760, 1050, 1360):
        pic.fill(polygon([(x0, 0), (x0 + 80, 0), (x0 + 4, 700), (x0 - 76, 700)]), (255, 255, 255, 20),
                 (x0 - 76, 0, x0 + 80, 700))

    def sand(x, y):
        return (640 + 20 * math.sin(x / 110.0) + 8 * math.sin(x / 37.0)) - y
    pic.fill(sand, (214, 186, 120, 255), (0, 600, BACK_W, BACK_H))
    for x0, h, lean in ((60, 190, 20), (100, 140, -10), (300, 110, 14), (1260, 170, -16), (1300, 120, 12),
                        (1520, 200, -20)):
        pic.fill(segment(x0, 660, x0 + lean, 660 - h, 14), (40, 150, 90, 255),
                 (x0 - 30, 640 - h, x0 + 50, 680))
    for rx, ry, rw, rh in ((140, 650, 90, 46), (1420, 655, 110, 52)):
        pic.fill(lambda x, y, rx=rx, ry=ry, rw=rw, rh=rh: math.hypot((x - rx) / rw, (y - ry) / rh) * rh - rh,
                 (96, 104, 120, 255), (rx - rw - 2, ry - rh - 2, rx + rw + 2, ry + rh + 2))
    for bx, by, r in ((250, 420, 18), (230, 350, 11), (262, 290, 7), (1330, 460, 15), (1355, 390, 9),
                      (1340, 330, 6), (560, 120, 8), (1080, 170, 10)):
        pic.fill(ring(bx, by, r, 3), (255, 255, 255, 190), (bx - r - 3, by - r - 3, bx + r + 3, by + r + 3))
    pic.save(path)


def title(width, height):
    """A ribbon with folded ends, the title label sits on it."""
    pic = Picture(width, height)
    cx, cy = width / 2, height / 2
    end = (20, 80, 130, 255)
    pic.fill(polygon([(0, 26), (80, 26), (80, height - 8), (0, height - 8), (28, cy + 9)]), end)
    pic.fill(polygon([(width, 26), (width - 80, 26), (width - 80, height - 8), (width, height - 8),
                      (width - 28, cy + 9)]), end)
    pic.fill(box(cx, cy - 4, cx - 52, cy - 12, 18), SHADOW)
    pic.fill(box(cx, cy - 8, cx - 52, cy - 14, 18), (30, 130, 190, 255))
    pic.fill(lambda x, y: abs(box(cx, cy - 8, cx - 58, cy - 20, 12)(x, y)) - 2.5, WHITE)
    for dx in (-cx + 92, cx - 92):
        pic.fill(star(cx + dx, cy - 8, 16, 7), GOLD)
    return pic


def wide_button(width, height, fill):
    pic = Picture(width, height)
    r = height / 2 - 3
    pic.fill(box(width / 2, height / 2 + 3, width / 2 - 2, r, r), SHADOW)
    pic.fill(box(width / 2, height / 2, width / 2 - 3, r, r), fill)
    pic.fill(lambda x, y: abs(box(width / 2, height / 2, width / 2 - 8, r - 5, r - 5)(x, y)) - 2, WHITE)
    return pic


def check_box(size, crossed):
    pic = Picture(size, size)
    c = size / 2
    if not crossed:
        pic.fill(box(c, c, c - 3, c - 3, 8), WHITE)
        pic.fill(box(c, c, c - 7, c - 7, 5), (24, 78, 120, 255))
        return pic
    pic.fill(segment(c * 0.5, c * 1.0, c * 0.85, c * 1.4, 7), GREEN)
    pic.fill(segment(c * 0.85, c * 1.4, c * 1.5, c * 0.55, 7), GREEN)
    return pic


def save_button(folder, name, size, glyph, fill):
    ui.round_button(size, glyph, fill).save(os.path.join(folder, name + ".png"))
    ui.round_button(size, glyph, lighter(fill)).save(os.path.join(folder, name + "_pressed.png"))


def run(assets):
    menu = os.path.join(assets, "data", "Export", "mainmenu")
    boxes = os.path.join(assets, "data", "Export", "messagebox")
    for folder in (menu, boxes):
        os.makedirs(folder, exist_ok=True)

    background(os.path.join(menu, "background.png"))
    title(760, 150).save(os.path.join(menu, "title.png"))
    buttons = {
        "btn_start": (190, ui.glyph_play, GREEN),
        "btn_about": (120, glyph_info, SEA),
        "btn_more": (120, glyph_more, SEA),
        "btn_rate": (120, glyph_star, ORANGE),
        "btn_home": (90, ui.glyph_home, SEA),
        "btn_settings": (90, glyph_gear, SEA),
        "btn_rank": (90, glyph_rank, SEA),
        "btn_music": (90, glyph_note, SEA),
        "btn_music_mute": (90, muted(glyph_note), GREY),
        "btn_sound": (90, glyph_speaker, SEA),
        "btn_sound_mute": (90, muted(glyph_speaker), GREY),
    }
    for name, (size, glyph, fill) in buttons.items():
        save_button(menu, name, size, glyph, fill)

    ui.panel_box(720, 440).save(os.path.join(boxes, "box.png"))
    for name, fill in (("btn_confirm", GREEN), ("btn_cancel", GREY)):
        wide_button(220, 84, fill).save(os.path.join(boxes, name + ".png"))
        wide_button(220, 84, lighter(fill)).save(os.path.join(boxes, name + "_pressed.png"))
    check_box(56, False).save(os.path.join(boxes, "check.png"))
    check_box(56, True).save(os.path.join(boxes, "check_cross.png"))


if __name__ == "__main__":
    run(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(REPO, "assets"))
