#!/usr/bin/env python3
"""Packs PNG images into one Windows icon (.ico) file, each image stored as
the PNG it is (which Windows reads at every size since Vista).

    make_ico.py OUT.ico IMAGE.png...
"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
LARGEST = 256  # an icon's largest side; stored as 0 in its entry


def png_size(data):
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        raise ValueError("not a PNG image")
    return struct.unpack(">II", data[16:24])


def main(out, images):
    pictures = []
    for path in images:
        with open(path, "rb") as f:
            data = f.read()
        width, height = png_size(data)
        if width > LARGEST or height > LARGEST:
            raise ValueError("%s: larger than %d pixels" % (path, LARGEST))
        pictures.append((width, height, data))
    pictures.sort(key=lambda p: p[0])
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, blobs = b"", b""
    for width, height, data in pictures:
        entries += struct.pack("<BBBBHHII", width % LARGEST, height % LARGEST, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    with open(out, "wb") as f:
        f.write(header + entries + blobs)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
