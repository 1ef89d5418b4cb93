#!/usr/bin/env python3
"""Makes our stage art and maps under assets/data/titlemap/: the tile set picture stage_tiles.png with
its Tiled tile set stage_tiles.tsx, the sea background stage_back.png, the stage map stage1.tmx, the
boss stage stage5.tmx and the hazard stage stage6.tmx.

The tile set is a grid of 64-pixel cells without margins; the game reads a solid tile's meaning from
its cell (docs/maps.md has the table), so cells never move. Every pixel is drawn here; nothing is
downloaded. Run it from anywhere; the outputs are committed:

    python3 scripts/make-assets/make_stage_maps.py [ASSETS_DIR]
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
from pngfile import write_png  # noqa: E402



def assets_root():
    """The pack folder the outputs go to: the one argument, else the repository's assets/."""
    if len(sys.argv) > 2:
        sys.exit("usage: %s [ROOT]" % os.path.basename(sys.argv[0]))
    return os.path.abspath(sys.argv[1]) if len(sys.argv) == 2 else os.path.join(REPO, "assets")


ASSETS = assets_root()
OUT = os.path.join(ASSETS, "data", "titlemap")
T = 64            # pixels per cell, one physics metre
COLS, ROWS = 9, 8  # cell (8, 4) is the exit, so nine columns

# 5 x 7 glyphs for the marker tiles: the editor shows what each marker stands for.
GLYPHS = {
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "?": ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "X": ["10001", "01010", "00100", "00100", "00100", "01010", "10001"],
}


class Cell:
    """One 64 x 64 RGBA picture, transparent at first."""

    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * T for _ in range(T)]

    def put(self, x, y, c):
        if 0 <= x < T and 0 <= y < T:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(T, y1)):
            for x in range(max(0, x0), min(T, x1)):
                self.px[y][x] = c

    def disc(self, cx, cy, r, c):
        for y in range(T):
            for x in range(T):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.px[y][x] = c

    def glyph(self, ch, x0, y0, scale, c):
        for gy, row in enumerate(GLYPHS[ch]):
            for gx, bit in enumerate(row):
                if bit == "1":
                    self.rect(x0 + gx * scale, y0 + gy * scale, x0 + (gx + 1) * scale, y0 + (gy + 1) * scale, c)

    def frame(self, c, width=2):
        self.rect(0, 0, T, width, c)
        self.rect(0, T - width, T, T, c)
        self.rect(0, 0, width, T, c)
        self.rect(T - width, 0, T, T, c)


def noise(x, y, seed):
    """A fixed speckle so blocks do not look flat."""
    v = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    v = ((v ^ (v >> 13)) * 1274126177) & 0xFFFFFFFF
    return (v >> 16) & 0xFF


def shade(c, d):
    return tuple(max(0, min(255, v + d)) for v in c[:3]) + (c[3] if len(c) > 3 else 255,)


def textured(base, seed, top=None, top_rows=0, edge_left=False, edge_right=False, bottom=False):
    """A solid block: speckled fill, an optional top band (sand or moss) and darker outer edges."""
    cell = Cell()
    for y in range(T):
        for x in range(T):
            c = base if y >= top_rows or not top else top
            c = shade(c, (noise(x // 4, y // 4, seed) % 24) - 12)
            if (edge_left and x < 4) or (edge_right and x >= T - 4) or (bottom and y >= T - 4):
                c = shade(c, -40)
            cell.put(x, y, c)
    if top:
        for x in range(T):  # a wavy lower rim of the top band
            depth = top_rows + int(3 * math.sin(x / 5.0 + seed))
            for y in range(top_rows, max(top_rows, depth)):
                cell.put(x, y, shade(top, -20))
    return cell


SAND = (222, 196, 120)
ROCK = (112, 104, 120)
DIRT = (150, 110, 70)
CORAL = (232, 112, 96)
MOSS = (70, 170, 90)
STONE = (140, 150, 170)


def rock_block():
    cell = textured(ROCK, 1)
    cell.frame((60, 56, 70, 255), 3)
    cell.rect(6, 6, 20, 9, (170, 165, 180, 255))
    return cell


def hero_marker():
    cell = Cell()
    cell.disc(32, 34, 24, (60, 140, 230, 255))   # a round blue fish
    cell.rect(4, 24, 12, 44, (40, 110, 200, 255))  # tail
    cell.disc(42, 28, 5, (255, 255, 255, 255))
    cell.disc(43, 28, 2, (20, 20, 30, 255))
    cell.glyph("H", 20, 36, 3, (255, 255, 255, 255))
    cell.frame((255, 255, 255, 160), 1)
    return cell


def coin():
    cell = Cell()
    cell.disc(32, 32, 20, (200, 150, 20, 255))
    cell.disc(32, 32, 16, (250, 210, 50, 255))
    cell.rect(29, 20, 35, 44, (200, 150, 20, 255))
    cell.disc(25, 24, 3, (255, 245, 190, 255))
    return cell


def coin_brick():
    cell = textured((230, 170, 40), 3)
    cell.frame((140, 90, 20, 255), 3)
    cell.glyph("?", 20, 14, 5, (255, 250, 230, 255))
    for x, y in ((7, 7), (56, 7), (7, 56), (56, 56)):
        cell.disc(x, y, 2.5, (140, 90, 20, 255))
    return cell


def brick():
    cell = Cell()
    mortar = (90, 60, 40, 255)
    cell.rect(0, 0, T, T, mortar)
    for row in range(4):
        offset = 0 if row % 2 == 0 else 16
        for col in range(-1, 3):
            x0 = col * 32 + offset + 2
            cell.rect(x0, row * 16 + 2, x0 + 28, row * 16 + 14, shade((180, 80, 50), (row * 7 + col * 11) % 20 - 10))
    return cell


def shot_pickup():
    cell = Cell()
    cell.rect(8, 20, 56, 48, (70, 80, 90, 255))
    cell.rect(10, 22, 54, 46, (110, 125, 140, 255))
    for i in range(3):  # three shells
        x = 16 + i * 12
        cell.rect(x, 14, x + 8, 40, (230, 190, 60, 255))
        cell.disc(x + 4, 14, 4, (200, 90, 40, 255))
    return cell


def enemy(colour, glyph):
    cell = Cell()
    cell.disc(32, 36, 22, colour)
    for i in range(5):  # spikes on the back
        cell.disc(14 + i * 9, 14, 4, shade(colour, -50))
    cell.disc(22, 32, 6, (255, 255, 255, 255))
    cell.disc(42, 32, 6, (255, 255, 255, 255))
    cell.disc(23, 33, 3, (20, 20, 20, 255))
    cell.disc(41, 33, 3, (20, 20, 20, 255))
    cell.glyph(glyph, 27, 42, 2, (255, 255, 255, 255))
    return cell


def boss(colour, glyph):
    cell = Cell()
    cell.disc(32, 34, 29, shade(colour, -40))
    cell.disc(32, 34, 25, colour)
    cell.rect(12, 4, 52, 12, (250, 210, 50, 255))  # crown
    for x in (12, 26, 40):
        cell.rect(x, 0, x + 12, 6, (250, 210, 50, 255))
    cell.disc(22, 30, 7, (255, 255, 255, 255))
    cell.disc(42, 30, 7, (255, 255, 255, 255))
    cell.disc(23, 31, 3, (20, 20, 20, 255))
    cell.disc(41, 31, 3, (20, 20, 20, 255))
    cell.glyph("B", 20, 40, 2, (255, 255, 255, 255))
    cell.glyph(glyph, 34, 40, 2, (255, 255, 255, 255))
    return cell


def exit_gate():
    cell = Cell()
    cell.rect(8, 4, 14, 64, (120, 90, 60, 255))  # pole
    for y in range(6, 30):  # a green flag waving right
        w = 30 + int(4 * math.sin(y / 4.0))
        cell.rect(14, y, 14 + w, y + 1, (40, 200, 90, 255))
    cell.glyph("E", 26, 10, 2, (255, 255, 255, 255))
    cell.rect(4, 58, 20, 64, (90, 70, 50, 255))
    return cell


def obstruct_marker():
    """Painted into the hidden "obstructN" layers only: cells a swimmer may not enter."""
    cell = Cell()
    for y in range(T):
        for x in range(T):
            if (x + y) % 16 < 8:
                cell.put(x, y, (220, 40, 40, 140))
    cell.frame((220, 40, 40, 220), 3)
    cell.glyph("X", 20, 14, 5, (255, 255, 255, 220))
    return cell


def seaweed():
    cell = Cell()
    for stalk, (x0, h) in enumerate(((18, 56), (32, 62), (46, 44))):
        for y in range(T - h, T):
            x = x0 + int(4 * math.sin((y + stalk * 9) / 6.0))
            cell.rect(x - 3, y, x + 3, y + 1, shade(MOSS, stalk * 12 - 10))
    return cell


def shell():
    cell = Cell()
    for y in range(36, 60):
        half = int((y - 36) * 0.9) + 4
        for x in range(32 - half, 32 + half):
            rib = ((x - 32) * 6 // max(1, half)) % 2
            cell.put(x, y, (240, 200, 200, 255) if rib else (220, 160, 170, 255))
    return cell


def bubbles():
    cell = Cell()
    for cx, cy, r in ((20, 48, 7), (34, 30, 5), (26, 14, 4), (44, 46, 3)):
        cell.disc(cx, cy, r, (200, 235, 255, 110))
        cell.disc(cx - r / 3, cy - r / 3, max(1, r / 3), (255, 255, 255, 200))
    return cell


def build_tiles():
    cells = {
        (0, 0): rock_block(),
        (1, 0): hero_marker(),
        (2, 0): coin(),
        (3, 0): coin_brick(),
        (4, 0): brick(),
        (5, 0): shot_pickup(),
        (6, 0): seaweed(),
        (7, 0): shell(),
        (8, 0): obstruct_marker(),
        (0, 1): enemy((200, 60, 60, 255), "0"),
        (1, 1): enemy((160, 70, 190, 255), "1"),
        (2, 1): enemy((230, 130, 40, 255), "2"),
        (3, 1): bubbles(),
        (0, 2): boss((150, 40, 60, 255), "1"),
        (1, 2): boss((40, 90, 160, 255), "2"),
        (8, 4): exit_gate(),
    }
    # Stone platform: top row (4..6, 3) and under side (4..6, 4): left, middle, right.
    for i in range(3):
        cells[(4 + i, 3)] = textured(STONE, 10 + i, top=MOSS, top_rows=10, edge_left=i == 0, edge_right=i == 2)
        cells[(4 + i, 4)] = textured(STONE, 20 + i, edge_left=i == 0, edge_right=i == 2, bottom=True)
    # Sea floor: sand surface (0..2, 5), fill (0..2, 6), deep rock (0..2, 7), left / middle / right.
    for i in range(3):
        cells[(i, 5)] = textured(DIRT, 30 + i, top=SAND, top_rows=18, edge_left=i == 0, edge_right=i == 2)
        cells[(i, 6)] = textured(DIRT, 40 + i, edge_left=i == 0, edge_right=i == 2)
        cells[(i, 7)] = textured(shade(DIRT, -30), 50 + i, edge_left=i == 0, edge_right=i == 2, bottom=True)
    # Coral reef surface (4..6, 5), and two reef pillars (4, 7) and (6, 7).
    for i in range(3):
        cells[(4 + i, 5)] = textured(DIRT, 60 + i, top=CORAL, top_rows=14, edge_left=i == 0, edge_right=i == 2)
    cells[(4, 7)] = textured(CORAL, 70, edge_left=True, edge_right=True)
    cells[(6, 7)] = textured(shade(CORAL, -30), 71, edge_left=True, edge_right=True)

    def pixel(x, y):
        cell = cells.get((x // T, y // T))
        return cell.px[y % T][x % T] if cell else (0, 0, 0, 0)

    write_png(os.path.join(OUT, "stage_tiles.png"), COLS * T, ROWS * T, pixel)
    with open(os.path.join(OUT, "stage_tiles.tsx"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<tileset version="1.10" tiledversion="1.10.2" name="stage_tiles" tilewidth="64" '
                'tileheight="64" tilecount="%d" columns="%d">\n'
                ' <image source="stage_tiles.png" width="%d" height="%d"/>\n'
                '</tileset>\n' % (COLS * ROWS, COLS, COLS * T, ROWS * T))


def build_background(width, height):
    def pixel(x, y):
        t = y / float(height)
        r, g, b = int(20 + 30 * t), int(110 - 50 * t), int(190 - 80 * t)
        # Soft light shafts from the surface.
        shaft = max(0.0, math.sin(x / 90.0 + y / 400.0)) ** 8 * (1 - t) * 40
        return (min(255, int(r + shaft)), min(255, int(g + shaft)), min(255, int(b + shaft)), 255)

    write_png(os.path.join(OUT, "stage_back.png"), width, height, pixel)


def gid(column, row):
    """The gid of tile-set cell (column, row); the set starts at gid 1."""
    return 1 + row * COLS + column


def csv(grid):
    return ",\n".join(",".join(str(v) for v in row) for row in grid)


# Tile-set cells (column, row) the game treats as solid walls (the wall test of the solid layer).
WALL_CELLS = {(0, 0), (3, 0), (4, 0), (4, 3), (5, 3), (6, 3), (4, 4), (5, 4), (6, 4), (0, 5), (1, 5), (2, 5),
              (4, 5), (5, 5), (6, 5), (0, 6), (1, 6), (2, 6), (0, 7), (1, 7), (2, 7), (4, 7), (6, 7)}


def wall_layer(solid):
    """The hidden "wall" layer: the solid layer's wall tiles, which the hero's run asks for the ground."""
    walls = {gid(c, r) for c, r in WALL_CELLS}
    return [[cell if cell in walls else 0 for cell in row] for row in solid]


def map_text(W, H, deco, solid, obstruct, objects, next_object=3):
    """The TMX of a stage: background image layer, decoration, solid layer, obstruct1, wall, objects."""
    layer_attrs = 'width="%d" height="%d"' % (W, H)
    text = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
        'width="%d" height="%d" tilewidth="64" tileheight="64" infinite="0" nextlayerid="7" '
        'nextobjectid="%d">\n'
        ' <tileset firstgid="1" source="stage_tiles.tsx"/>\n'
        ' <imagelayer id="1" name="bottonlayer">\n'
        '  <image source="stage_back.png" width="1920" height="768"/>\n'
        ' </imagelayer>\n'
        ' <layer id="2" name="layer0" %s>\n  <data encoding="csv">\n%s\n</data>\n </layer>\n'
        ' <layer id="3" name="Tile Layer 1" %s>\n  <data encoding="csv">\n%s\n</data>\n </layer>\n'
        ' <layer id="4" name="obstruct1" %s visible="0">\n  <data encoding="csv">\n%s\n</data>\n </layer>\n'
        ' <layer id="6" name="wall" %s visible="0">\n  <data encoding="csv">\n%s\n</data>\n </layer>\n'
        ' <objectgroup id="5" name="object">\n%s </objectgroup>\n'
        '</map>\n' % (W, H, next_object, layer_attrs, csv(deco), layer_attrs, csv(solid), layer_attrs, csv(obstruct),
                      layer_attrs, csv(wall_layer(solid)), "".join(objects)))
    return text


def build_stage1():
    W, H = 60, 12
    solid = [[0] * W for _ in range(H)]
    deco = [[0] * W for _ in range(H)]
    obstruct = [[0] * W for _ in range(H)]

    def floor(x0, x1, surface=(0, 5)):
        """Sea floor from column x0 to x1 inclusive: surface on row 10, fill on row 11."""
        for x in range(x0, x1 + 1):
            edge = 0 if x == x0 else 2 if x == x1 else 1
            solid[10][x] = gid(surface[0] + edge, surface[1])
            solid[11][x] = gid(edge, 6)

    def platform(x0, x1, row):
        for x in range(x0, x1 + 1):
            edge = 0 if x == x0 else 2 if x == x1 else 1
            solid[row][x] = gid(4 + edge, 3)

    floor(0, 17)
    floor(20, 33, surface=(4, 5))  # a reef, after a pit of two cells
    floor(36, 59)
    for y in range(2, 10):  # the left border wall keeps the hero in
        solid[y][0] = gid(0, 0)
    platform(7, 10, 7)
    platform(24, 28, 6)
    platform(41, 44, 7)
    for x in (12, 13):
        solid[9][x] = gid(0, 0)  # a step to jump over
    solid[9][30] = gid(4, 7)      # reef pillars
    solid[9][31] = gid(6, 7)
    solid[8][31] = gid(6, 7)

    # Markers: the hero starts in column 3, row 9; the exit stands near the right end.
    solid[9][3] = gid(1, 0)
    solid[9][57] = gid(8, 4)
    for x, row in ((8, 6), (9, 6), (25, 5), (26, 5), (27, 5), (42, 6), (43, 6)):
        solid[row][x] = gid(2, 0)  # coins over the platforms
    solid[5][15] = gid(3, 0)  # coin brick between two breakable bricks
    solid[5][14] = gid(4, 0)
    solid[5][16] = gid(4, 0)
    solid[9][46] = gid(5, 0)  # shot pickup
    solid[9][22] = gid(0, 1)  # enemies
    solid[9][38] = gid(1, 1)
    solid[9][50] = gid(2, 1)

    # Decoration behind the solid layer ("layer0").
    for x, c in ((2, (6, 0)), (5, (7, 0)), (11, (6, 0)), (19, (3, 1)), (23, (6, 0)), (34, (3, 1)),
                 (39, (6, 0)), (48, (7, 0)), (53, (6, 0)), (56, (3, 1))):
        deco[9][x] = gid(*c)
    # A cave of rock the swimmers keep out of ("obstruct1"), above the reef.
    for y in range(1, 4):
        for x in range(21, 26):
            obstruct[y][x] = gid(8, 0)

    def star(oid, name, x, y, props):
        lines = "".join('    <property name="%s" value="%s"/>\n' % kv for kv in
                        [("A_nType", "TYPE_OGRE"), ("A_nJob", "JOB_SCENE_SCORESTAR"),
                         ("A_TemplateName", "ScoreStar")] + props)
        return ('  <object id="%d" name="%s" x="%d" y="%d" width="64" height="64">\n'
                '   <properties>\n%s   </properties>\n  </object>\n' % (oid, name, x, y, lines))

    objects = [
        # A score star over the pit: a one-shot line, counted as one star.
        star(1, "star_pit", 18 * T + 32, 7 * T, [("A_bBornTypeSet", "1"), ("B_nNum", "1"), ("B_nStartTime", "0")]),
        # One on the reef pillar: a repeating line of one birth, one second after the start.
        star(2, "star_reef", 31 * T, 6 * T, [("A_bBornTypeSet", "0"), ("B_nNum", "1"), ("B_nStartTime", "1"),
                                               ("B_nTimeStep", "1")]),
    ]
    text = map_text(W, H, deco, solid, obstruct, objects)
    with open(os.path.join(OUT, "stage1.tmx"), "w") as f:
        f.write(text)


def build_stage5():
    """The boss stage: a walled floor with a ledge and a wall block, the hero and boss 1 on it."""
    W, H = 30, 12
    solid = [[0] * W for _ in range(H)]
    empty = [[0] * W for _ in range(H)]
    for x in range(W):
        edge = 0 if x == 0 else 2 if x == W - 1 else 1
        solid[10][x] = gid(edge, 5)
        solid[11][x] = gid(edge, 6)
    for y in range(2, 10):  # walls at both ends keep everyone in
        solid[y][0] = gid(0, 0)
        solid[y][W - 1] = gid(0, 0)
    for x in range(6, 10):  # a platform with two ledges
        solid[7][x] = gid(4 + (0 if x == 6 else 2 if x == 9 else 1), 3)
    solid[9][14] = gid(0, 0)  # a block the walkers turn at
    solid[9][3] = gid(1, 0)   # hero start
    solid[9][11] = gid(0, 2)  # boss 1, between the hero and the block
    with open(os.path.join(OUT, "stage5.tmx"), "w") as f:
        f.write(map_text(W, H, empty, solid, empty, []))


def spawn_object(oid, name, column, row, props):
    """A one-cell object snapped to cell (column, row): the thing is born at the cell's centre."""
    lines = "".join('    <property name="%s" value="%s"/>\n' % kv for kv in props)
    return ('  <object id="%d" name="%s" x="%d" y="%d" width="64" height="64">\n'
            '   <properties>\n%s   </properties>\n  </object>\n' % (oid, name, column * T, row * T, lines))


# The hazard lines of stage 6: (name, kind, subkind, template, column, row, extra properties).
# Everything stands above the hero's lane (row 9) or low enough to jump, so the floor stays passable.
STAGE6_HAZARDS = [
    ("star", "TYPE_OGRE", "JOB_SCENE_SCORESTAR", "ScoreStar", 6, 7, []),
    ("mine", "TYPE_OGRE", "JOB_SCENE_SHUILEI", "SeaMine", 10, 5, []),
    ("spike", "TYPE_OGRE", "JOB_SCENE_SHUICI", "WaterSpike", 14, 9, []),
    ("squid", "TYPE_OGRE", "JOB_SCENE_WUZEI", "Squid", 18, 4, [("TileObstructLayerMask", "1")]),
    ("bumper", "TYPE_OGRE", "JOB_SCENE_XIANGPILEI", "Bumper", 22, 9, []),
    ("biter", "TYPE_OGRE", "JOB_SCENE_DATOU", "GridBiter", 26, 5, [("TileObstructLayerMask", "1")]),
    ("turret", "TYPE_OGRE", "JOB_SCENE_QIANGDING", "Turret", 29, 9, []),
    ("mill_switch", "TYPE_NPC", "JOB_NPC_FENGCHE_SWITCH", "WindmillSwitch", 32, 9,
     [("Value0", "1"), ("A_ObjectGroup", "mill1")]),
    ("mill", "TYPE_OGRE", "JOB_SCENE_FENGCHE", "Windmill", 35, 6,
     [("Value0", "#"), ("Value1", "2"), ("Mask", "fengche_a.png"), ("A_ObjectGroup", "mill1")]),
    ("wall", "TYPE_OGRE", "JOB_SCENE_BARRIER", "MovingWall", 38, 5,
     [("Value0", "#"), ("Route", "barrier_a_route.png"), ("Mask", "barrier_a.png")]),
    ("life_star", "TYPE_OGRE", "JOB_SCENE_TOUCHDIE_ADD_LIFE", "LifeStar", 42, 7, []),
    ("shield_star", "TYPE_OGRE", "JOB_SCENE_TOUCHDIE_ADD_DEFEND", "ShieldStar", 43, 7, []),
]


def build_stage6():
    """The hazard stage: a long floor with one of every scene hazard between the hero and the exit."""
    W, H = 48, 12
    solid = [[0] * W for _ in range(H)]
    deco = [[0] * W for _ in range(H)]
    obstruct = [[0] * W for _ in range(H)]
    for x in range(W):
        edge = 0 if x == 0 else 2 if x == W - 1 else 1
        solid[10][x] = gid(edge, 5)
        solid[11][x] = gid(edge, 6)
    for y in range(2, 10):  # the left border wall keeps the hero in
        solid[y][0] = gid(0, 0)
    for x in range(5, 8):  # a ledge under the score star
        solid[8][x] = gid(4 + (0 if x == 5 else 2 if x == 7 else 1), 3)
    solid[9][3] = gid(1, 0)   # hero start
    solid[9][46] = gid(8, 4)  # exit
    for x, c in ((2, (6, 0)), (12, (3, 1)), (20, (6, 0)), (31, (7, 0)), (40, (6, 0)), (44, (3, 1))):
        deco[9][x] = gid(*c)
    # A rock ceiling band the squid and the grid biter keep under ("obstruct1").
    for x in range(16, 29):
        obstruct[1][x] = gid(8, 0)
    objects = []
    for oid, (name, kind, job, tpl, column, row, extra) in enumerate(STAGE6_HAZARDS, start=1):
        props = [("A_nType", kind), ("A_nJob", job), ("A_TemplateName", tpl), ("A_bBornTypeSet", "1"),
                 ("B_nNum", "1"), ("B_nStartTime", "0")] + extra
        objects.append(spawn_object(oid, name, column, row, props))
    # A word from a friend three seconds in, once the hazards are up: dialog 2 of pack0/dialog/.xml,
    # shown at once (Value0 0: no scroll).
    objects.append(spawn_object(len(objects) + 1, "dialog", 4, 9,
                                [("A_nType", "TYPE_DIALOG"), ("A_nJob", "JOB_NONE"), ("A_bBornTypeSet", "1"),
                                 ("B_nNum", "1"), ("B_nStartTime", "3"), ("Dialog", "2"), ("Value0", "0")]))
    with open(os.path.join(OUT, "stage6.tmx"), "w") as f:
        f.write(map_text(W, H, deco, solid, obstruct, objects, next_object=len(objects) + 1))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    build_tiles()
    build_background(1920, 768)
    build_stage1()
    build_stage5()
    build_stage6()
