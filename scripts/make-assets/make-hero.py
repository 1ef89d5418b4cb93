#!/usr/bin/env python3
"""Makes the hero Kip Ruun, a round little diver fish, under assets/data/res/world2d/:

    txg/plst/pomble_player.png, .plist   body, tail and the three poses of the back fin
    2dmodel/pomble_player/player.2dm     the hero's model

The art faces right (the template's mModelDirLeft is FACE_TO_RIGHT); the game shows the model at
0.4, so the body (144 x 128 pixels) just covers the hero's physics circle of 25.6 pixels. The model has the actions the hero plays
("stand", "move", "jump", "attack", "hurt", "die", "action") and the looks it applies ("stand",
"normal", "move", "move_up", "move_down", "hurt", "attack"): the back fin is raised while the hero
rises and folded while it sinks. Shapes come from the distance functions of make-ui-images.py.
Nothing is downloaded. Run it from anywhere; the outputs are committed:

    python3 scripts/make-assets/make-hero.py [ASSETS_DIR]
"""
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))


def _load_ui():
    found = importlib.util.spec_from_file_location("make_ui_images", os.path.join(HERE, "make-ui-images.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


ui = _load_ui()
# The sheet writer is the hero effects' script's.
_found = importlib.util.spec_from_file_location("make_hero_effects", os.path.join(HERE, "make-hero-effects.py"))
effects = importlib.util.module_from_spec(_found)
_found.loader.exec_module(effects)
Picture, circle, polygon, union, arc = ui.Picture, ui.circle, ui.polygon, ui.union, ui.arc

SHEET = "pomble_player"
SHEET_WIDTH = 256
SKIN = (40, 150, 210, 255)
SKIN_DARK = (20, 80, 130, 255)
BELLY = (190, 235, 250, 255)
FIN = (250, 150, 50, 255)
FIN_DARK = (170, 80, 20, 255)
WHITE = (255, 255, 255, 255)
PUPIL = (15, 25, 40, 255)
CHEEK = (250, 120, 140, 160)


def ellipse(cx, cy, rx, ry):
    """Close enough to a signed distance for smooth edges at these sizes."""
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * min(rx, ry)


def outlined(pic, shape, fill, line, width=3.0):
    pic.fill(lambda x, y: shape(x, y) - width, line)
    pic.fill(shape, fill)


def body():
    pic = Picture(144, 128)
    outlined(pic, ellipse(72, 64, 66, 60), SKIN, SKIN_DARK)
    pic.fill(ellipse(78, 88, 46, 28), BELLY)
    # The eye looks ahead (right), the cheek under it, a small smile.
    pic.fill(circle(106, 46, 16), WHITE)
    pic.fill(circle(111, 47, 7.5), PUPIL)
    pic.fill(circle(113, 43, 2.5), WHITE)
    pic.fill(ellipse(104, 76, 9, 6), CHEEK)
    pic.fill(arc(110, 68, 11, 3, 235, 305), SKIN_DARK)
    # Scales along the back.
    for i in range(3):
        pic.fill(arc(44 + 16 * i, 46, 9, 3, 200, 340), SKIN_DARK)
    return pic


def fin_shape(points):
    return polygon(points)


def tail():
    pic = Picture(48, 72)
    outlined(pic, fin_shape([(44, 36), (6, 6), (14, 36), (6, 66)]), FIN, FIN_DARK, 2.5)
    for y in (22, 36, 50):
        pic.fill(ui.segment(38, 36, 14, y, 2), FIN_DARK)
    return pic


def back_fin(tip):
    """The back fin with its tip at (tip x, tip y) of a 56 x 40 picture; the root lies along its bottom."""
    pic = Picture(56, 40)
    outlined(pic, fin_shape([(6, 38), (tip[0], tip[1]), (50, 38)]), FIN, FIN_DARK, 2.5)
    return pic


FRAMES = {
    "body": body,
    "tail": tail,
    "fin": lambda: back_fin((20, 10)),
    "fin_up": lambda: back_fin((34, 3)),
    "fin_down": lambda: back_fin((4, 28)),
}

# (part, picture, position of its centre relative to the body's centre, model pixels, y down as in
# the pictures)
PARTS = (("Tail", "tail", (-80, 0)), ("Fin", "fin", (-8, -72)), ("FinUp", "fin_up", (-8, -74)),
         ("FinDown", "fin_down", (-12, -68)))


def sheet_ref(frame):
    return "data\\res\\world2d\\txg\\%s.txg|%s" % (SHEET, frame)


def looks(name, fin):
    units = "".join('    <Unit Name="%s" Visible="%s"/>\n' % (part, "true" if part == fin or part == "Tail" else "false")
                    for part, _, _ in PARTS)
    return '  <Looks Name="%s">\n    <Unit Name="Body" Visible="true"/>\n%s  </Looks>\n' % (name, units)


def model():
    parts = "".join('    <Part Name="%s" Type="Image" Pos="%d,%d" KeyPoint="0,0" Filename="%s"/>\n'
                    % (name, x, y, sheet_ref(frame)) for name, frame, (x, y) in PARTS)
    tracks = (
        # Breathing while it stands.
        '  <Track Name="bob" CycleType="turn_back">\n    <Key Time="0" iPos="0,0" iScale="1,1"/>\n'
        '    <Key Time="600" iPos="0,3" iScale="1.02,0.98"/>\n  </Track>\n'
        # Swimming: the body rocks, the tail beats.
        '  <Track Name="rock" CycleType="turn_back">\n    <Key Time="0" iPos="0,0" iRot="-4" iScale="1,1"/>\n'
        '    <Key Time="200" iPos="0,2" iRot="4" iScale="1,1"/>\n  </Track>\n'
        '  <Track Name="beat" CycleType="turn_back">\n    <Key Time="0" iPos="-80,0" iRot="-20" iScale="1,1"/>\n'
        '    <Key Time="150" iPos="-80,0" iRot="20" iScale="1,1"/>\n  </Track>\n'
        # A jump stretches the body upwards.
        '  <Track Name="stretch" CycleType="none">\n    <Key Time="0" iPos="0,0" iScale="0.9,1.15"/>\n'
        '    <Key Time="300" iPos="0,0" iScale="1,1"/>\n  </Track>\n'
        # A hit squashes it.
        '  <Track Name="squash" CycleType="turn_back">\n    <Key Time="0" iPos="0,0" iScale="1,1"/>\n'
        '    <Key Time="100" iPos="-4,0" iScale="1.12,0.88"/>\n  </Track>\n'
        # Death rolls it over.
        '  <Track Name="roll" CycleType="none">\n    <Key Time="0" iPos="0,0" iRot="0" iScale="1,1"/>\n'
        '    <Key Time="800" iPos="0,-10" iRot="180" iScale="1,1"/>\n  </Track>\n')
    actions = [("stand", "bob", None), ("action", "bob", None), ("move", "rock", "beat"), ("jump", "stretch", "beat"),
               ("attack", "squash", None), ("hurt", "squash", None), ("die", "roll", None)]
    action_text = "".join(
        '  <Action Name="%s">\n    <Bind Name="Body" BindTrack="%s"/>\n%s  </Action>\n'
        % (name, track, '    <Bind Name="Tail" BindTrack="%s"/>\n' % tail_track if tail_track else "")
        for name, track, tail_track in actions)
    all_looks = (looks("stand", "Fin") + looks("normal", "Fin") + looks("move", "Fin") + looks("move_up", "FinUp") +
                 looks("move_down", "FinDown") + looks("hurt", "FinDown") + looks("attack", "FinUp"))
    return ('<?xml version="1.0" encoding="utf-8"?>\n<Vumo>\n'
            '  <Link Name="Body" Type="Image" Pos="0,0" KeyPoint="0,0" Filename="%s">\n%s  </Link>\n%s%s%s</Vumo>\n'
            % (sheet_ref("body"), parts, tracks, action_text, all_looks))


def run(assets):
    out = os.path.join(assets, "data", "res", "world2d")
    effects.write_sheet(out, SHEET, {name: make() for name, make in FRAMES.items()}, SHEET_WIDTH)
    effects.write_text(os.path.join(out, "2dmodel", "pomble_player", "player.2dm"), model())


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: make-hero.py [ASSETS_DIR]")
    run(sys.argv[1] if len(sys.argv) == 2 else os.path.join(REPO, "assets"))
