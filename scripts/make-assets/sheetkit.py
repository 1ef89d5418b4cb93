"""What the sprite-sheet scripts share: the frame list of a sheet of square cells in one row, and
writing a text file with its folders."""
import os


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
