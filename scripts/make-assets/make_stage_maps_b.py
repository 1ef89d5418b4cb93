#!/usr/bin/env python3
"""Makes the maps of stages 7 and 8 under assets/data/titlemap/ and the route their fish swim:

- stage7.tmx, Bingo's Cave: a whispered opening, bubbles (a particle line and a lantern), a pearl
  to carry, a sea urchin in a pit, a spring pad before a high wall, a speed shell, a teleporter
  through the rock, and the boss Bingo before the way out.
- stage8.tmx, Turtle Bay: the open-water stage. Two enemy fish are its targets; the old turtle
  asks whether to chase them off (a story dialog with a choice, asked again until the answer is
  yes) and, once that dialog is played, thanks the hero; friendly fish to catch in the nets, a
  jellyfish, a warm current, a gas bottle that floats up to a current switch and turns an updraft
  on, walkers, coins and a score star.
- pack0/route/fish_patrol_route.png: a wave the fish swim along and back.

The tile set, the background and the TMX text of a map come from make_stage_maps.py (run that
first for a fresh tile set); docs/maps.md says what every layer and property means. Run it from anywhere;
the outputs are committed."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_stage_maps import ASSETS, OUT, T, gid, map_text, spawn_object  # noqa: E402
from pngfile import write_png  # noqa: E402  (make_stage_maps put its folder on the path)

ROUTES = os.path.join(ASSETS, "pack0", "route")
FISH_ROUTE = "fish_patrol_route.png"
ROUTE_LENGTH, ROUTE_WAVE = 240, 8


def fish_route(x, y):
    """A red start mark at the left, then a one-pixel wave to the right (one pixel per column)."""
    mid = ROUTE_WAVE + 2
    if x == 0 and y == mid:
        return (255, 0, 0, 255)
    if 1 <= x <= ROUTE_LENGTH and y == mid + round(ROUTE_WAVE * math.sin(2 * math.pi * x / 120.0)):
        return (0, 0, 0, 255)
    return (255, 255, 255, 255)


class Stage:
    """A map under construction: the floor, walls, markers and decoration on their grids."""

    def __init__(self, width, height=12):
        self.W, self.H = width, height
        self.solid = [[0] * width for _ in range(height)]
        self.deco = [[0] * width for _ in range(height)]
        self.obstruct = [[0] * width for _ in range(height)]
        self.objects = []

    def floor(self, x0, x1, surface=(0, 5)):
        """Sea floor from column x0 to x1 inclusive: surface on row 10, fill on row 11."""
        for x in range(x0, x1 + 1):
            edge = 0 if x == x0 else 2 if x == x1 else 1
            self.solid[10][x] = gid(surface[0] + edge, surface[1])
            self.solid[11][x] = gid(edge, 6)

    def platform(self, x0, x1, row):
        for x in range(x0, x1 + 1):
            self.solid[row][x] = gid(4 + (0 if x == x0 else 2 if x == x1 else 1), 3)

    def wall(self, column, top, bottom=9):
        for y in range(top, bottom + 1):
            self.solid[y][column] = gid(0, 0)

    def cell(self, column, row, tile):
        self.solid[row][column] = gid(*tile)

    def decorate(self, cells):
        for (x, row), tile in cells:
            self.deco[row][x] = gid(*tile)

    def add(self, name, column, row, props, width=1, height=1):
        """An object over width x height cells whose top-left cell is (column, row)."""
        text = spawn_object(len(self.objects) + 1, name, column, row, props)
        if width != 1 or height != 1:
            text = text.replace('width="64" height="64"', 'width="%d" height="%d"' % (width * T, height * T), 1)
        self.objects.append(text)

    def write(self, name):
        with open(os.path.join(OUT, name), "w") as f:
            f.write(map_text(self.W, self.H, self.deco, self.solid, self.obstruct, self.objects,
                             next_object=len(self.objects) + 1))


def once(kind, job, template, start=0, extra=()):
    """The properties of a one-shot line: one birth at the start time (whole seconds)."""
    return [("A_nType", kind), ("A_nJob", job), ("A_TemplateName", template), ("A_bBornTypeSet", "1"),
            ("B_nNum", "1"), ("B_nStartTime", str(start))] + list(extra)


def repeating(kind, job, template, count, start, step, extra=()):
    return [("A_nType", kind), ("A_nJob", job), ("A_TemplateName", template), ("A_bBornTypeSet", "0"),
            ("B_nNum", str(count)), ("B_nStartTime", str(start)), ("B_nTimeStep", str(step))] + list(extra)


HERO, EXIT, COIN, ENEMY0, ENEMY1, BOSS2 = (1, 0), (8, 4), (2, 0), (0, 1), (1, 1), (1, 2)
SEAWEED, SHELL, BUBBLES, MARK = (6, 0), (7, 0), (3, 1), (8, 0)


def build_stage7():
    s = Stage(64)
    s.floor(0, 11)
    s.floor(14, 63)
    for x in (12, 13):  # a pit one cell deep with the urchin at its bottom
        s.solid[11][x] = gid(0, 7)
    s.wall(0, 2)
    s.wall(63, 2)
    s.wall(27, 7)  # a high wall: a double jump or the spring pad before it gets the hero over
    s.wall(28, 7)
    s.wall(40, 0)  # the rock the teleporter goes through
    s.platform(31, 34, 7)
    s.cell(3, 9, HERO)
    s.cell(52, 9, BOSS2)
    s.cell(61, 9, EXIT)
    for x, row in ((7, 8), (8, 8), (32, 6), (33, 6), (45, 8), (46, 8)):
        s.cell(x, row, COIN)
    s.decorate([((2, 9), SHELL), ((10, 9), SEAWEED), ((17, 9), BUBBLES), ((30, 9), SEAWEED), ((43, 9), SHELL),
                ((56, 9), SEAWEED)])
    # A narrator before anything else.
    s.add("whisper", 4, 9, once("TYPE_WHISPER", "JOB_NONE", "#", 1, [("Dialog", "4"), ("Value0", "0")]))
    s.add("bubbles", 2, 6, once("TYPE_UNBODIED_PARTICLE", "JOB_NONE", "#",
                                extra=[("Value0", "Bubbles.plist"), ("ZOrderInBattleLayer", "2")]))
    s.add("lantern", 6, 7, once("TYPE_NPC", "JOB_NPC_EFFECT", "Lantern",
                                extra=[("Value0", "Bubbles.plist"), ("ZOrderInBattleLayer", "2")]))
    s.add("pearl", 9, 9, once("TYPE_NPC", "JOB_NPC_INFECTION", "Pearl", extra=[("Value0", "6")]))
    s.add("urchin", 12, 10, once("TYPE_NPC", "JOB_NPC_POMBLE_STATE_BARRIER_GROUNDNAIL", "SeaUrchin"))
    s.add("spring", 25, 9, once("TYPE_NPC", "JOB_NPC_POMBLE_STATE_BARRIER_GROUNDJUMP", "Spring"))
    s.add("speed_shell", 33, 9, once("TYPE_NPC", "JOB_NPC_POMBLE_STATE_BARRIER_PLUSSPPED", "SpeedShell"))
    # Passing the teleporter sends the hero to the landing cell beyond the rock; the landing has no
    # template, so it never sends the hero back.
    s.add("teleporter", 38, 9, once("TYPE_TRANS", "JOB_TRANSFER_HOME", "Teleporter", extra=[("A_ObjectGroup", "cave")]))
    s.add("landing", 42, 9, once("TYPE_TRANS", "JOB_TRANSFER_HOME", "#", extra=[("A_ObjectGroup", "cave")]))
    s.write("stage7.tmx")


def build_stage8():
    s = Stage(64)
    s.floor(0, 63)
    s.wall(0, 2)
    s.wall(63, 2)
    s.platform(8, 11, 7)
    s.platform(28, 31, 6)
    s.platform(43, 46, 4)  # the updraft's ledge
    s.platform(50, 53, 7)
    s.cell(3, 9, HERO)
    s.cell(61, 9, EXIT)
    for x, row in ((9, 6), (10, 6), (29, 5), (30, 5), (51, 6), (52, 6)):
        s.cell(x, row, COIN)
    s.cell(24, 9, ENEMY0)  # walkers for the caught friendly fish to shoot at
    s.cell(54, 9, ENEMY1)
    s.decorate([((2, 9), SEAWEED), ((13, 9), BUBBLES), ((21, 9), SHELL), ((33, 9), SEAWEED),
                ((44, 9), BUBBLES), ((57, 9), SEAWEED)])
    # The surface band: the gas bottle floats up to it and stops under it.
    for x in range(1, 63):
        s.obstruct[1][x] = gid(*MARK)
    fish = [("Route", FISH_ROUTE)]
    # The old turtle asks two seconds in, and asks again every 15 s until the answer is yes, which
    # finishes dialog 5 and chases both target fish off (each fish has its own template, so that
    # each "kill" finds its own).
    s.add("turtle", 4, 9, repeating("TYPE_DIALOG", "JOB_NONE", "#", 10, 2, 15, [("Dialog", "5"), ("Value0", "0")]))
    # Dialog 11 waits for dialog 5: the story lets it through only once the turtle's question has
    # been answered yes (every firing before that opens nothing).
    s.add("thanks", 5, 9, repeating("TYPE_DIALOG", "JOB_NONE", "#", 60, 4, 4, [("Dialog", "11"), ("Value0", "0")]))
    s.add("target_1", 18, 5, once("TYPE_OGRE", "JOB_FISH_ENEMY_SHIFUYU", "ShiFuYu", extra=fish))
    s.add("target_2", 38, 4, once("TYPE_OGRE", "JOB_FISH_ENEMY_SHIFUYU", "Puffer", extra=fish))
    # Friendly fish swim to the hero and are caught in its nets; caught, they shoot at the walkers.
    s.add("friends", 5, 7, repeating("TYPE_OGRE", "JOB_FISH_FRIEND_SHOOT", "BlueFish", 3, 1, 2))
    s.add("jelly", 26, 4, once("TYPE_OGRE", "JOB_FISH_ENEMY_YELLY", "Yelly", 1))
    # A warm current along the floor that carries the hero on to the right.
    s.add("warm_current", 13, 8, once("TYPE_NPC", "JOB_NPC_OCEANCURRENT_HOT", "OceanCurrent",
                                      extra=[("b2dApplyForce", "20000,0")]), width=5, height=2)
    # An updraft up to the high platform; it starts off, hidden by its switch at the surface, which
    # the gas bottle below turns on when it has floated up to it.
    s.add("updraft", 40, 3, once("TYPE_NPC", "JOB_NPC_OCEANCURRENT_HOT", "OceanCurrent",
                                 extra=[("b2dApplyForce", "0,60000"), ("A_ObjectGroup", "bay")]), width=3, height=7)
    s.add("updraft_switch", 41, 2, once("TYPE_NPC", "JOB_NPC_OCEANCURRENT_SWITCH", "CurrentSwitch",
                                        extra=[("Value0", "false"), ("A_ObjectGroup", "bay")]))
    s.add("gas_bottle", 41, 8, once("TYPE_OGRE", "JOB_GASBOTTLE", "GasBottle", 1))
    s.add("star", 45, 3, once("TYPE_OGRE", "JOB_SCENE_SCORESTAR", "ScoreStar"))
    s.write("stage8.tmx")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(ROUTES, exist_ok=True)
    write_png(os.path.join(ROUTES, FISH_ROUTE), ROUTE_LENGTH + 1, 2 * ROUTE_WAVE + 5, fish_route)
    build_stage7()
    build_stage8()
