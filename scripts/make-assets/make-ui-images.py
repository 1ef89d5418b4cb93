#!/usr/bin/env python3
"""Makes the pictures of our screen layouts under assets/data/Export/: the battle buttons, the
heads-up display's icons and strip, the pause and result panels' box, title icons and buttons
(ui/*.png), and the bitmap font of the layouts' labels (fonts/hud.fnt with fonts/hud.png).

Every shape is drawn here from distance functions, so edges come out smooth without any image
library; the font is Liberation Sans Bold rendered by our own font maker
(scripts/demo-assets/make_font.cpp, built with the SDL2 development packages). Nothing is
downloaded. Run it from anywhere; the outputs are committed:

    python3 scripts/make-assets/make-ui-images.py [ASSETS_DIR]
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
from pngfile import write_png  # noqa: E402
sys.path.insert(0, HERE)
from sheetkit import make_bitmap_font  # noqa: E402

FONT_SIZE = 30

WHITE = (255, 255, 255, 255)
INK = (18, 40, 64, 255)
SEA = (32, 120, 170, 200)
SEA_LIGHT = (80, 180, 220, 230)
GOLD = (250, 200, 60, 255)
RED = (220, 60, 60, 255)
GREEN = (70, 190, 100, 255)


# --- distance functions: negative inside, in pixels -------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return d


def segment(ax, ay, bx, by, width):
    """A stroke with round caps."""
    def d(x, y):
        px, py, ex, ey = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * ex + py * ey) / (ex * ex + ey * ey)))
        return math.hypot(px - ex * t, py - ey * t) - width / 2
    return d


def polygon(points):
    def d(x, y):
        best = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
        sign = 1.0
        n = len(points)
        for i in range(n):
            vx, vy = points[i]
            ux, uy = points[i - 1]
            ex, ey = ux - vx, uy - vy
            wx, wy = x - vx, y - vy
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            bx, by = wx - ex * t, wy - ey * t
            best = min(best, bx * bx + by * by)
            c1, c2, c3 = y >= vy, y < uy, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                sign = -sign
        return sign * math.sqrt(best)
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def arc(cx, cy, r, width, start, end):
    """A ring between two angles (degrees, counter-clockwise from the right, y down)."""
    ring_d = ring(cx, cy, r, width)

    def d(x, y):
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        inside = (start <= a <= end) if start <= end else (a >= start or a <= end)
        if inside:
            return ring_d(x, y)
        ends = []
        for deg in (start, end):
            ex = cx + r * math.cos(math.radians(deg))
            ey = cy - r * math.sin(math.radians(deg))
            ends.append(math.hypot(x - ex, y - ey) - width / 2)
        return min(ends)
    return d


def star(cx, cy, outer, inner, points=5):
    verts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(90 + i * 180 / points)
        verts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return polygon(verts)


# --- pictures ----------------------------------------------------------------------------------

class Picture:
    """An RGBA picture; shapes are laid on it back to front."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def fill(self, shape, colour, bounds=None):
        x0, y0, x1, y1 = bounds or (0, 0, self.w, self.h)
        r, g, b, a = (c / 255.0 for c in colour)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            row = self.px[y]
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                cover = 0.5 - shape(x + 0.5, y + 0.5)
                if cover <= 0:
                    continue
                alpha = a * min(cover, 1.0)
                pr, pg, pb, pa = row[x]
                out = alpha + pa * (1 - alpha)
                if out <= 0:
                    continue
                row[x] = ((r * alpha + pr * pa * (1 - alpha)) / out, (g * alpha + pg * pa * (1 - alpha)) / out,
                          (b * alpha + pb * pa * (1 - alpha)) / out, out)

    def save(self, path):
        def pixel(x, y):
            r, g, b, a = self.px[y][x]
            return tuple(int(round(v * 255)) for v in (r, g, b, a))
        write_png(path, self.w, self.h, pixel)
        print(os.path.relpath(path, REPO))


def round_button(size, glyph, fill, glyph_colour=WHITE):
    """A disc with a white rim and a glyph drawn by glyph(picture, centre, radius, colour)."""
    pic = Picture(size, size)
    c = size / 2
    pic.fill(circle(c, c, c - 3), fill)
    pic.fill(ring(c, c, c - 5, 5), WHITE)
    glyph(pic, c, c - 5, glyph_colour)
    return pic


def glyph_arrow(direction):
    def draw(pic, c, r, colour):
        s = r * 0.5
        if direction == "left":
            pts = [(c - s, c), (c + s * 0.6, c - s), (c + s * 0.6, c + s)]
        elif direction == "right":
            pts = [(c + s, c), (c - s * 0.6, c - s), (c - s * 0.6, c + s)]
        else:
            pts = [(c, c - s), (c + s, c + s * 0.6), (c - s, c + s * 0.6)]
        pic.fill(polygon(pts), colour)
    return draw


def glyph_attack(pic, c, r, colour):
    # A shot: a bullet with a short trail.
    s = r * 0.45
    pic.fill(union(box(c + s * 0.1, c, s * 0.75, s * 0.38, s * 0.36), circle(c + s * 0.5, c, s * 0.38)), colour)
    for dy in (-0.55, 0.0, 0.55):
        pic.fill(segment(c - s * 1.5, c + dy * s, c - s * 0.9, c + dy * s, r * 0.09), colour)


def glyph_pause(pic, c, r, colour):
    s = r * 0.42
    pic.fill(box(c - s * 0.45, c, s * 0.22, s * 0.8, 2), colour)
    pic.fill(box(c + s * 0.45, c, s * 0.22, s * 0.8, 2), colour)


def glyph_play(pic, c, r, colour):
    s = r * 0.48
    pic.fill(polygon([(c + s, c), (c - s * 0.6, c - s), (c - s * 0.6, c + s)]), colour)


def glyph_retry(pic, c, r, colour):
    s = r * 0.5
    # Round from 120 degrees anticlockwise to 60, with the head at 60 pointing on round.
    pic.fill(arc(c, c, s, r * 0.14, 120, 60), colour)
    a = math.radians(60)
    hx, hy = c + s * math.cos(a), c - s * math.sin(a)
    tx, ty = -math.sin(a), -math.cos(a)  # anticlockwise tangent, y down
    nx, ny = math.cos(a), -math.sin(a)
    k = r * 0.22
    pic.fill(polygon([(hx + tx * k * 1.2, hy + ty * k * 1.2), (hx + nx * k, hy + ny * k),
                      (hx - nx * k, hy - ny * k)]), colour)


def glyph_home(pic, c, r, colour):
    s = r * 0.5
    roof = polygon([(c, c - s * 1.05), (c + s * 1.05, c - s * 0.05), (c - s * 1.05, c - s * 0.05)])
    body = box(c, c + s * 0.42, s * 0.68, s * 0.5)
    door = box(c, c + s * 0.6, s * 0.2, s * 0.35)
    pic.fill(minus(union(roof, body), door), colour)


def glyph_next(pic, c, r, colour):
    s = r * 0.42
    for dx in (-0.55, 0.55):
        x = c + dx * s
        pic.fill(polygon([(x + s * 0.6, c), (x - s * 0.5, c - s * 0.8), (x - s * 0.5, c + s * 0.8)]), colour)


def glyph_close(pic, c, r, colour):
    s = r * 0.42
    pic.fill(segment(c - s, c - s, c + s, c + s, r * 0.2), colour)
    pic.fill(segment(c - s, c + s, c + s, c - s, r * 0.2), colour)


def glyph_share(pic, c, r, colour):
    s = r * 0.45
    a, b, d = (c + s * 0.7, c - s * 0.7), (c - s * 0.7, c), (c + s * 0.7, c + s * 0.7)
    pic.fill(segment(a[0], a[1], b[0], b[1], r * 0.1), colour)
    pic.fill(segment(d[0], d[1], b[0], b[1], r * 0.1), colour)
    for p in (a, b, d):
        pic.fill(circle(p[0], p[1], r * 0.2), colour)


def heart_shape(size):
    s = size / 2
    lobe = s * 0.5
    return union(circle(s - lobe * 0.95, s * 0.82, lobe), circle(s + lobe * 0.95, s * 0.82, lobe),
                 polygon([(s - s * 0.93, s * 0.95), (s + s * 0.93, s * 0.95), (s, size - 2)]))


def heart(size, colour):
    pic = Picture(size, size)
    shape = heart_shape(size)
    pic.fill(lambda x, y: shape(x, y) - 1.5, WHITE)
    pic.fill(shape, colour)
    return pic


def broken_heart(size):
    """The failure panel's title: a heart split by a crack."""
    pic = Picture(size, size)
    shape = heart_shape(size)
    zig = [(0.5, 0.2), (0.42, 0.42), (0.58, 0.55), (0.46, 0.72), (0.52, 1.0)]
    crack = union(*[segment(a[0] * size, a[1] * size, b[0] * size, b[1] * size, size * 0.06)
                    for a, b in zip(zig, zig[1:])])
    pic.fill(lambda x, y: shape(x, y) - 3, WHITE)
    pic.fill(minus(shape, crack), (150, 40, 50, 255))
    return pic


def coin(size):
    pic = Picture(size, size)
    c = size / 2
    pic.fill(circle(c, c, c - 1), (200, 140, 20, 255))
    pic.fill(circle(c, c, c - 4), GOLD)
    pic.fill(box(c, c, size * 0.08, size * 0.25, 1), (200, 140, 20, 255))
    return pic


def flag(size):
    pic = Picture(size, size)
    pic.fill(box(size * 0.25, size * 0.5, size * 0.05, size * 0.44), WHITE)
    pic.fill(polygon([(size * 0.3, size * 0.08), (size * 0.9, size * 0.28), (size * 0.3, size * 0.5)]), RED)
    return pic


def bullet(size):
    pic = Picture(size, size)
    c = size / 2
    pic.fill(union(box(c - size * 0.05, c, size * 0.3, size * 0.16, size * 0.15),
                   circle(c + size * 0.18, c, size * 0.16)), (230, 230, 240, 255))
    pic.fill(box(c - size * 0.28, c, size * 0.07, size * 0.17, 1), (170, 170, 190, 255))
    return pic


def strip(width, height):
    pic = Picture(width, height)
    pic.fill(box(width / 2, height / 2, width / 2 - 1, height / 2 - 1, 18), (10, 30, 50, 150))
    pic.fill(lambda x, y: abs(box(width / 2, height / 2, width / 2 - 2, height / 2 - 2, 17)(x, y)) - 1,
             (255, 255, 255, 90))
    return pic


def panel_box(width, height):
    pic = Picture(width, height)
    cx, cy = width / 2, height / 2
    pic.fill(box(cx, cy + 4, cx - 6, cy - 8, 30), (0, 0, 0, 90))
    pic.fill(box(cx, cy, cx - 8, cy - 8, 28), (24, 78, 120, 245))
    pic.fill(box(cx, cy, cx - 20, cy - 20, 18), (40, 110, 160, 255))
    pic.fill(lambda x, y: abs(box(cx, cy, cx - 10, cy - 10, 26)(x, y)) - 2.5, WHITE)
    return pic


def title_star(size):
    pic = Picture(size, size)
    c = size / 2
    pic.fill(lambda x, y: star(c, c * 1.04, c * 0.95, c * 0.42)(x, y) - 3, WHITE)
    pic.fill(star(c, c * 1.04, c * 0.95, c * 0.42), GOLD)
    return pic


def title_fail(size):
    return broken_heart(size)


def title_pause(size):
    return round_button(size, glyph_pause, SEA[:3] + (255,))


def make_pictures(out):
    os.makedirs(out, exist_ok=True)
    buttons = {
        "btn_left": glyph_arrow("left"),
        "btn_right": glyph_arrow("right"),
        "btn_jump": glyph_arrow("up"),
        "btn_attack": glyph_attack,
    }
    for name, glyph in buttons.items():
        round_button(128, glyph, SEA).save(os.path.join(out, name + ".png"))
        round_button(128, glyph, SEA_LIGHT).save(os.path.join(out, name + "_pressed.png"))
    panel_buttons = {
        "btn_pause": (80, glyph_pause, SEA),
        "btn_continue": (140, glyph_play, GREEN),
        "btn_retry": (120, glyph_retry, SEA),
        "btn_home": (120, glyph_home, SEA),
        "btn_next": (120, glyph_next, GREEN),
        "btn_share": (120, glyph_share, SEA),
        "btn_close": (72, glyph_close, RED),
    }
    for name, (size, glyph, fill) in panel_buttons.items():
        round_button(size, glyph, fill).save(os.path.join(out, name + ".png"))
        lighter = tuple(min(255, v + 50) for v in fill[:3]) + (255,)
        round_button(size, glyph, lighter).save(os.path.join(out, name + "_pressed.png"))
    heart(30, RED).save(os.path.join(out, "life.png"))
    coin(32).save(os.path.join(out, "icon_coin.png"))
    flag(32).save(os.path.join(out, "icon_stage.png"))
    bullet(32).save(os.path.join(out, "icon_bullet.png"))
    strip(830, 96).save(os.path.join(out, "hud_strip.png"))
    panel_box(640, 460).save(os.path.join(out, "panel_box.png"))
    title_star(120).save(os.path.join(out, "title_success.png"))
    title_fail(120).save(os.path.join(out, "title_fail.png"))
    title_pause(120).save(os.path.join(out, "title_pause.png"))


def make_font(out):
    """Builds our font maker and writes hud.fnt and hud.png."""
    make_bitmap_font(out, "hud", FONT_SIZE)


def run(assets):
    export = os.path.join(assets, "data", "Export")
    make_pictures(os.path.join(export, "ui"))
    make_font(os.path.join(export, "fonts"))


if __name__ == "__main__":
    run(os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(REPO, "assets"))
