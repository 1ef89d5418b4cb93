"""The one PNG writer of the fixture scripts: 8-bit RGBA, no filtering, nothing downloaded."""
import struct
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) gives the (r, g, b, a) of a pixel; y counts from the top row."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))
