"""What the asset scripts share: the frame list of a sheet of square cells in one row, writing a
text file with its folders, and building a bitmap font with our font maker."""
import os
import shutil
import subprocess
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def row_plist(sheet, frames, cell):
    """The frame list of SHEET.png: frames is a list of (name, painter), one cell each, left to right."""
    items = "".join(
        "    <key>%s.png</key>\n    <dict>\n      <key>rect</key><string>{{%d,0},{%d,%d}}</string>\n"
        "      <key>offset</key><string>{0,0}</string>\n      <key>rotated</key><false/>\n"
        "      <key>sourceSize</key><string>{%d,%d}</string>\n    </dict>\n" % (name, i * cell, cell, cell, cell, cell)
        for i, (name, _) in enumerate(frames))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n  <key>frames</key>\n'
            "  <dict>\n%s  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key>"
            "<string>%s.png</string>\n  </dict>\n</dict>\n</plist>\n" % (items, sheet))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def make_bitmap_font(out, name, size, source_text=None):
    """Builds our font maker and writes NAME.fnt and NAME.png of SIZE into OUT. The maker is
    scripts/demo-assets/make_font.cpp, or SOURCE_TEXT (an altered copy of it) when given."""
    os.makedirs(out, exist_ok=True)
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_ttf", "SDL2_image"], check=True,
                           capture_output=True, text=True).stdout.split()
    work = tempfile.mkdtemp()
    try:
        source = os.path.join(REPO, "scripts", "demo-assets", "make_font.cpp")
        if source_text is not None:
            source = os.path.join(work, "make_font.cpp")
            with open(source, "w", encoding="utf-8") as f:
                f.write(source_text)
        tool = os.path.join(work, "make_font")
        subprocess.run(["c++", "-std=c++17", "-O1", "-o", tool, source] + flags, check=True)
        subprocess.run([tool, out, name, str(size)], check=True)
    finally:
        shutil.rmtree(work)
    for ending in (".fnt", ".png"):
        print(os.path.relpath(os.path.join(out, name + ending), REPO))
