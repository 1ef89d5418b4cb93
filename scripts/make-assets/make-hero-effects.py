#!/usr/bin/env python3
"""Makes the hero's catching nets, the shots, the protection flash and the level-up effect under
assets/data/res/world2d/:

    txg/plst/playernet.png, .plist       the 24 net strands and the edit-state ring
    2dmodel/player/player_net.2dm        strands net1..net24 and the net sites fp1..fp24
    2dmodel/player/player_editstate.2dm  the ring, shown by the looks "edit", hidden by "editclose"
    txg/plst/bullets.png, .plist         the hero's bubble shot and the boss's spiked shot
    2dmodel/bullet/bullet_friend.2dm, bullet_enemy.2dm
    txg/plst/shengji.png, .plist         the flash of a protection that takes a hit
    sprite/shengji.sp2                   its one-shot sequence
    txg/plst/levelup.png, .plist         the ring, the sparks and the "LEVEL UP" text
    sprite/levelup.sp2                   the sparks, looping inside the ring model
    2dmodel/skill/levelup.2dm, levelup_text.2dm   the two models of the skill "LevelUp"
    txg/plst/bombpow.png, .plist, 2dmodel/skill/bombpow.2dm   the sea mine's blast (skill "BombPow")
    txg/plst/skills.png, .plist, 2dmodel/skill/*.2dm   one small picture and model for every other skill
                                         of the skill file (the hero's skills and the sprite effects)

Net sites: site = ring x 8 + direction, directions clockwise from just left of straight up, rings
of NET_RADII pixels (the nets show the model at 0.6). Strand k joins site k and the next site of
its ring; each strand is drawn at its own angle, so the model needs no turning. Shapes come from the
distance functions of make-ui-images.py. Nothing is downloaded. Run it from anywhere; the outputs
are committed:

    python3 scripts/make-assets/make-hero-effects.py [ASSETS_DIR]
"""
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from sheetkit import write  # noqa: E402


def _load_ui():
    spec = importlib.util.spec_from_file_location("make_ui_images", os.path.join(HERE, "make-ui-images.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


ui = _load_ui()
Picture, circle, ring, segment, union, arc, star, polygon = (
    ui.Picture, ui.circle, ui.ring, ui.segment, ui.union, ui.arc, ui.star, ui.polygon)

NET_RADII = (70, 110, 150)
DIRECTIONS = 8
SHEET_WIDTH = 512
ROPE = (236, 226, 190, 235)
ROPE_DARK = (90, 70, 40, 200)
EDIT_RING = (120, 230, 255, 220)
GOLD = (255, 210, 70, 255)
GOLD_LIGHT = (255, 245, 180, 255)
OUTLINE = (90, 50, 10, 255)
BUBBLE = (120, 210, 255, 255)
BUBBLE_LIGHT = (230, 250, 255, 255)
BOSS_SHOT = (200, 50, 110, 255)
BOSS_SHOT_LIGHT = (255, 170, 200, 255)


# --- sheets --------------------------------------------------------------------------------------

def pack(frames, sheet_width=SHEET_WIDTH):
    """Shelf packing, tallest first: {name: (x, y, w, h)} and the sheet size."""
    placed, x, y, shelf, width = {}, 0, 0, 0, 0
    for name, pic in sorted(frames.items(), key=lambda item: (-item[1].h, item[0])):
        if x + pic.w > sheet_width:
            x, y, shelf = 0, y + shelf + 1, 0
        placed[name] = (x, y, pic.w, pic.h)
        width = max(width, x + pic.w)
        x += pic.w + 1
        shelf = max(shelf, pic.h)
    return placed, width, y + shelf


def write_sheet(out, key, frames, sheet_width=SHEET_WIDTH):
    """frames: {frame name without ".png": Picture}. Writes txg/plst/<key>.png and .plist; the hero's
    own sheet (make-hero.py) is written here too."""
    folder = os.path.join(out, "txg", "plst")
    os.makedirs(folder, exist_ok=True)
    placed, width, height = pack(frames, sheet_width)
    sheet = Picture(width, height)
    for name, (x, y, w, h) in placed.items():
        for row in range(h):
            sheet.px[y + row][x:x + w] = frames[name].px[row]
    sheet.save(os.path.join(folder, key + ".png"))
    items = "".join(
        "    <key>%s.png</key>\n    <dict>\n      <key>rect</key><string>{{%d,%d},{%d,%d}}</string>\n"
        "      <key>offset</key><string>{0,0}</string>\n      <key>rotated</key><false/>\n"
        "      <key>sourceSize</key><string>{%d,%d}</string>\n    </dict>\n" % (name, x, y, w, h, w, h)
        for name, (x, y, w, h) in sorted(placed.items()))
    write_text(os.path.join(folder, key + ".plist"),
               '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n  <key>frames</key>\n'
               "  <dict>\n%s  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key>"
               "<string>%s.png</string>\n  </dict>\n</dict>\n</plist>\n" % (items, key))


def write_text(path, text):
    write(path, text)
    print(os.path.relpath(path, REPO))


def sheet_ref(key, frame=None):
    return "data\\res\\world2d\\txg\\%s.txg" % key + ("|" + frame if frame else "")


def num(v):
    v = 0.0 if abs(v) < 0.05 else v
    return ("%.1f" % v).rstrip("0").rstrip(".")


# --- nets ----------------------------------------------------------------------------------------

def site_point(site):
    """The site's point in model pixels, y up."""
    r = NET_RADII[site // DIRECTIONS]
    a = math.radians(112.5 - 45.0 * (site % DIRECTIONS))
    return r * math.cos(a), r * math.sin(a)


def next_site(site):
    return site - (DIRECTIONS - 1) if site % DIRECTIONS == DIRECTIONS - 1 else site + 1


def strand(site):
    """The strand from the site to the next one of its ring, centred on its picture."""
    (ax, ay), (bx, by) = site_point(site), site_point(next_site(site))
    vx, vy = bx - ax, by - ay
    pad = 6
    w, h = int(math.ceil(abs(vx))) + 2 * pad, int(math.ceil(abs(vy))) + 2 * pad
    cx, cy = w / 2, h / 2
    # Picture rows run down, the model's y runs up.
    p0 = (cx - vx / 2, cy + vy / 2)
    p1 = (cx + vx / 2, cy - vy / 2)
    pic = Picture(w, h)
    pic.fill(segment(p0[0], p0[1], p1[0], p1[1], 5), ROPE_DARK)
    pic.fill(segment(p0[0], p0[1], p1[0], p1[1], 3), ROPE)
    for px, py in (p0, p1):
        pic.fill(circle(px, py, 3.5), ROPE_DARK)
        pic.fill(circle(px, py, 2.2), ROPE)
    return pic, ((ax + bx) / 2, (ay + by) / 2)


def edit_ring():
    size, r = 212, 100
    pic = Picture(size, size)
    c = size / 2
    for i in range(16):
        start = i * 22.5 + 3
        pic.fill(arc(c, c, r, 5, start, start + 14), EDIT_RING)
    for i in range(4):
        a = math.radians(45 + 90 * i)
        pic.fill(circle(c + r * math.cos(a), c - r * math.sin(a), 6), EDIT_RING)
    return pic


def make_nets(out):
    frames, links, points = {}, [], []
    for site in range(DIRECTIONS * len(NET_RADII)):
        pic, (mx, my) = strand(site)
        frames["net%d" % (site + 1)] = pic
        links.append('    <Part Name="net%d" Type="Image" Pos="%s,%s" KeyPoint="0,0" Filename="%s"/>\n'
                     % (site + 1, num(mx), num(-my), sheet_ref("playernet", "net%d" % (site + 1))))
        sx, sy = site_point(site)
        points.append('    <Part Name="fp%d" Type="None" Pos="%s,%s" KeyPoint="0,0"/>\n'
                      % (site + 1, num(sx), num(-sy)))
    frames["editring"] = edit_ring()
    write_sheet(out, "playernet", frames)

    looks = "".join('    <Unit Name="net%d" Visible="true"/>\n' % (n + 1) for n in range(len(links)))
    write_text(os.path.join(out, "2dmodel", "player", "player_net.2dm"),
               '<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n'
               '  <Link Name="Net" Type="None" Pos="0,0" KeyPoint="0,0">\n%s%s  </Link>\n'
               '  <Looks Name="onlynet">\n%s  </Looks>\n</Vumo>\n' % ("".join(links), "".join(points), looks))
    write_text(os.path.join(out, "2dmodel", "player", "player_editstate.2dm"),
               '<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n'
               '  <Link Name="Edit" Type="None" Pos="0,0" KeyPoint="0,0">\n'
               '    <Part Name="Ring" Type="Image" Pos="0,0" KeyPoint="0,0" Filename="%s"/>\n  </Link>\n'
               '  <Looks Name="edit">\n    <Unit Name="Ring" Visible="true"/>\n  </Looks>\n'
               '  <Looks Name="editclose">\n    <Unit Name="Ring" Visible="false"/>\n  </Looks>\n</Vumo>\n'
               % sheet_ref("playernet", "editring"))


# --- shots ---------------------------------------------------------------------------------------

def bubble_shot():
    """A bubble with a tapering wake; it points right, as the template's model direction says."""
    pic = Picture(26, 16)
    wake = polygon([(2, 8), (14, 3), (14, 13)])
    pic.fill(wake, (120, 210, 255, 120))
    pic.fill(circle(17, 8, 7), BUBBLE)
    pic.fill(ring(17, 8, 6.2, 1.4), (40, 120, 200, 255))
    pic.fill(circle(19.5, 5.5, 2), BUBBLE_LIGHT)
    return pic


def boss_shot():
    pic = Picture(24, 20)
    pic.fill(polygon([(1, 10), (10, 6), (10, 14)]), (200, 50, 110, 110))
    pic.fill(star(14, 10, 9, 5.5, points=7), BOSS_SHOT)
    pic.fill(circle(14, 10, 4), BOSS_SHOT_LIGHT)
    return pic


def shot_model(frame):
    return ('<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n'
            '  <Link Name="Body" Type="Image" Pos="0,0" KeyPoint="0,0" Filename="%s"/>\n'
            '  <Track Name="pulse" CycleType="turn_back">\n'
            '    <Key Time="0" iPos="0,0" iScale="1,1"/>\n'
            '    <Key Time="300" iPos="0,0" iScale="1.15,0.9"/>\n  </Track>\n'
            '  <Action Name="action">\n    <Bind Name="Body" BindTrack="pulse"/>\n  </Action>\n'
            '  <Looks Name="looks">\n    <Unit Name="Body" Visible="true"/>\n  </Looks>\n</Vumo>\n'
            % sheet_ref("bullets", frame))


def make_shots(out):
    write_sheet(out, "bullets", {"shot_friend": bubble_shot(), "shot_enemy": boss_shot()})
    for name, frame in (("bullet_friend", "shot_friend"), ("bullet_enemy", "shot_enemy")):
        write_text(os.path.join(out, "2dmodel", "bullet", name + ".2dm"), shot_model(frame))


# --- protection flash ----------------------------------------------------------------------------

def flash_frame(i, count):
    size = 96
    c = size / 2
    t = (i + 1) / count
    fade = int(255 * (1.0 - 0.75 * t))
    pic = Picture(size, size)
    pic.fill(ring(c, c, 8 + 34 * t, 6 - 3 * t), GOLD[:3] + (fade,))
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        r0, r1 = 10 + 30 * t, 18 + 28 * t
        pic.fill(segment(c + r0 * math.cos(a), c - r0 * math.sin(a), c + r1 * math.cos(a), c - r1 * math.sin(a), 3),
                 GOLD_LIGHT[:3] + (fade,))
    pic.fill(circle(c, c, 10 * (1 - t) + 1), GOLD_LIGHT[:3] + (fade,))
    return pic


def sequence(key, frames, time, play_once):
    clips = "".join('      <Frame Clip="%s"/>\n' % name for name in frames)
    return ('<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n  <Sprite>\n'
            '    <Sequence PlayOnce="%s" TextureFile="%s" Pos="0,0" Time="%d">\n%s    </Sequence>\n'
            '  </Sprite>\n</Vumo>\n' % ("true" if play_once else "false", sheet_ref(key), time, clips))


def make_flash(out):
    count = 6
    frames = {"shengji_%d" % (i + 1): flash_frame(i, count) for i in range(count)}
    write_sheet(out, "shengji", frames)
    write_text(os.path.join(out, "sprite", "shengji.sp2"),
               sequence("shengji", ["shengji_%d" % (i + 1) for i in range(count)], 360, True))


# --- level up ------------------------------------------------------------------------------------

# Strokes on a 4 x 6 grid, y down.
LETTERS = {
    "L": [((0, 0), (0, 6)), ((0, 6), (4, 6))],
    "E": [((0, 0), (0, 6)), ((0, 0), (4, 0)), ((0, 3), (3, 3)), ((0, 6), (4, 6))],
    "V": [((0, 0), (2, 6)), ((2, 6), (4, 0))],
    "U": [((0, 0), (0, 5)), ((0, 5), (1, 6)), ((1, 6), (3, 6)), ((3, 6), (4, 5)), ((4, 5), (4, 0))],
    "P": [((0, 0), (0, 6)), ((0, 0), (3, 0)), ((3, 0), (4, 1)), ((4, 1), (4, 2)), ((4, 2), (3, 3)),
          ((3, 3), (0, 3))],
}


def text_picture(text):
    unit, advance, margin = 5, 30, 8
    width = margin * 2 + advance * len(text) - (advance - 4 * unit)
    pic = Picture(width, 6 * unit + margin * 2)
    for width_px, colour in ((9, OUTLINE), (5, GOLD)):
        strokes = []
        for i, ch in enumerate(text):
            ox = margin + advance * i
            for (x0, y0), (x1, y1) in LETTERS.get(ch, []):
                strokes.append(segment(ox + x0 * unit, margin + y0 * unit, ox + x1 * unit, margin + y1 * unit,
                                       width_px))
        pic.fill(union(*strokes), colour)
    return pic


def levelup_ring():
    size = 128
    c = size / 2
    pic = Picture(size, size)
    pic.fill(ring(c, c, 50, 14), GOLD[:3] + (70,))
    pic.fill(ring(c, c, 50, 5), GOLD)
    pic.fill(ring(c, c, 50, 2), GOLD_LIGHT)
    return pic


def spark_frame(i):
    size = 64
    c = size / 2
    pic = Picture(size, size)
    for k in range(3):
        a = math.radians(90 * i + 120 * k + 30)
        x, y = c + 20 * math.cos(a), c - 20 * math.sin(a)
        pic.fill(star(x, y, 7 - 2 * (k % 2), 2.5, points=4), GOLD_LIGHT)
    return pic


def make_levelup(out):
    frames = {"levelup_ring": levelup_ring(), "levelup_text": text_picture("LEVEL UP")}
    for i in range(4):
        frames["spark_%d" % (i + 1)] = spark_frame(i)
    write_sheet(out, "levelup", frames)
    write_text(os.path.join(out, "sprite", "levelup.sp2"),
               sequence("levelup", ["spark_%d" % (i + 1) for i in range(4)], 400, False))
    write_text(os.path.join(out, "2dmodel", "skill", "levelup.2dm"),
               '<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n'
               '  <Link Name="Ring" Type="Image" Pos="0,0" KeyPoint="0,0" Filename="%s">\n'
               '    <Part Name="Spark" Type="Sprite" Pos="0,0" KeyPoint="0,0" '
               'Filename="data\\res\\world2d\\sprite\\levelup.sp2"/>\n  </Link>\n'
               '  <Track Name="grow" CycleType="none">\n'
               '    <Key Time="0" iPos="0,0" iScale="0.4,0.4"/>\n'
               '    <Key Time="400" iPos="0,0" iScale="1.1,1.1"/>\n'
               '    <Key Time="1200" iPos="0,-20" iScale="1.2,1.2"/>\n  </Track>\n'
               '  <Action Name="action">\n    <Bind Name="Ring" BindTrack="grow"/>\n  </Action>\n'
               '  <Looks Name="looks">\n    <Unit Name="Ring" Visible="true"/>\n'
               '    <Unit Name="Spark" Visible="true"/>\n  </Looks>\n</Vumo>\n' % sheet_ref("levelup", "levelup_ring"))
    write_text(os.path.join(out, "2dmodel", "skill", "levelup_text.2dm"),
               '<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n'
               '  <Link Name="Text" Type="Image" Pos="0,0" KeyPoint="0,0" Filename="%s"/>\n'
               '  <Track Name="rise" CycleType="none">\n'
               '    <Key Time="0" iPos="0,0" iScale="0.6,0.6"/>\n'
               '    <Key Time="300" iPos="0,-20" iScale="1,1"/>\n'
               '    <Key Time="1200" iPos="0,-50" iScale="1,1"/>\n  </Track>\n'
               '  <Action Name="action">\n    <Bind Name="Text" BindTrack="rise"/>\n  </Action>\n'
               '  <Looks Name="looks">\n    <Unit Name="Text" Visible="true"/>\n  </Looks>\n</Vumo>\n'
               % sheet_ref("levelup", "levelup_text"))


BLAST = (255, 150, 60, 255)
BLAST_LIGHT = (255, 235, 160, 255)


def blast_picture():
    size = 160
    c = size / 2
    pic = Picture(size, size)
    pic.fill(circle(c, c, 70), BLAST[:3] + (90,))
    pic.fill(star(c, c, 66, 30, points=9), BLAST)
    pic.fill(circle(c, c, 26), BLAST_LIGHT)
    return pic


def make_bombpow(out):
    write_sheet(out, "bombpow", {"bombpow_blast": blast_picture()})
    write_text(os.path.join(out, "2dmodel", "skill", "bombpow.2dm"),
               '<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n'
               '  <Link Name="Blast" Type="Image" Pos="0,0" KeyPoint="0,0" Filename="%s"/>\n'
               '  <Track Name="burst" CycleType="none">\n'
               '    <Key Time="0" iPos="0,0" iScale="0.3,0.3"/>\n'
               '    <Key Time="200" iPos="0,0" iScale="1.2,1.2"/>\n'
               '    <Key Time="600" iPos="0,0" iScale="1.5,1.5"/>\n  </Track>\n'
               '  <Action Name="action">\n    <Bind Name="Blast" BindTrack="burst"/>\n  </Action>\n'
               '  <Looks Name="looks">\n    <Unit Name="Blast" Visible="true"/>\n  </Looks>\n</Vumo>\n'
               % sheet_ref("bombpow", "bombpow_blast"))


# The other models the skill file names: (file, shape, colour). Each is one picture that grows in and
# fades with the skill.
SKILL_MODELS = (
    ("bubbleburst", "ring", (150, 220, 255, 230)),
    ("bubbleshield", "ring", (120, 200, 255, 160)),
    ("coralspikes", "star", (255, 120, 150, 240)),
    ("hitflash", "disc", (255, 255, 255, 150)),
    ("ink", "disc", (40, 20, 60, 200)),
    ("seaheal", "star", (120, 255, 160, 230)),
    ("shockwave", "ring", (255, 230, 120, 220)),
    ("sonicping", "ring", (200, 160, 255, 220)),
    ("tailswipe", "star", (255, 190, 90, 230)),
    ("tidedash", "disc", (90, 200, 230, 200)),
    ("whirlpool", "ring", (60, 150, 220, 220)),
    ("whirlpool_spray", "star", (190, 240, 255, 220)),
)


def skill_picture(shape, colour):
    size = 96
    c = size / 2
    pic = Picture(size, size)
    if shape == "ring":
        pic.fill(ring(c, c, 38, 8), colour)
    elif shape == "star":
        pic.fill(star(c, c, 40, 16, points=6), colour)
    else:
        pic.fill(circle(c, c, 36), colour)
    return pic


def make_skill_models(out):
    write_sheet(out, "skills", {name: skill_picture(shape, colour) for name, shape, colour in SKILL_MODELS})
    for name, _, _ in SKILL_MODELS:
        write_text(os.path.join(out, "2dmodel", "skill", name + ".2dm"),
                   '<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n'
                   '  <Link Name="Effect" Type="Image" Pos="0,0" KeyPoint="0,0" Filename="%s"/>\n'
                   '  <Track Name="grow" CycleType="none">\n'
                   '    <Key Time="0" iPos="0,0" iScale="0.5,0.5"/>\n'
                   '    <Key Time="300" iPos="0,0" iScale="1,1"/>\n  </Track>\n'
                   '  <Action Name="action">\n    <Bind Name="Effect" BindTrack="grow"/>\n  </Action>\n'
                   '  <Looks Name="looks">\n    <Unit Name="Effect" Visible="true"/>\n  </Looks>\n</Vumo>\n'
                   % sheet_ref("skills", name))


def run(assets):
    out = os.path.join(assets, "data", "res", "world2d")
    make_nets(out)
    make_shots(out)
    make_flash(out)
    make_levelup(out)
    make_bombpow(out)
    make_skill_models(out)


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: make-hero-effects.py [ASSETS_DIR]")
    run(sys.argv[1] if len(sys.argv) == 2 else os.path.join(REPO, "assets"))
