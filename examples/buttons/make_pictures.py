#!/usr/bin/env python3
"""Writes the small pictures of the button gallery (16 x 16 BMP files and one PNG).

The light grey background (192, 192, 192) is the buttons' default mask colour, so it shows
through as transparent. Run it from any directory; the files land next to this script.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

PALETTE = {
    ' ': (192, 192, 192),   # mask
    'k': (0, 0, 0),
    'w': (255, 255, 255),
    'g': (128, 128, 128),
    'y': (255, 220, 0),
    'o': (200, 140, 0),
    'b': (0, 0, 160),
    'B': (64, 128, 255),
    'r': (200, 0, 0),
    'G': (0, 150, 0),
}

PICTURES = {
    'new': [
        "                ",
        "  kkkkkkkk      ",
        "  kwwwwwwkk     ",
        "  kwwwwwwkwk    ",
        "  kwwwwwwkkkk   ",
        "  kwwwwwwwwwk   ",
        "  kwwwwwwwwwk   ",
        "  kwwwwwwwwwk   ",
        "  kwwwwwwwwwk   ",
        "  kwwwwwwwwwk   ",
        "  kwwwwwwwwwk   ",
        "  kwwwwwwwwwk   ",
        "  kwwwwwwwwwk   ",
        "  kwwwwwwwwwk   ",
        "  kkkkkkkkkkk   ",
        "                ",
    ],
    'open': [
        "                ",
        "                ",
        "  kkkk          ",
        " kyyyyk         ",
        " kyyyyykkkkkk   ",
        " kyyyyyyyyyyk   ",
        " kyyykkkkkkkkkk ",
        " kyykooooooooook",
        " kyykoooooooook ",
        " kykoooooooook  ",
        " kykoooooooook  ",
        " kkoooooooook   ",
        " kkkkkkkkkkk    ",
        "                ",
        "                ",
        "                ",
    ],
    'save': [
        "                ",
        " kkkkkkkkkkkkkk ",
        " kbbwwwwwwwwbbk ",
        " kbbwwwwwwwwbbk ",
        " kbbwwwwwwwwbbk ",
        " kbbwwwwwwwwbbk ",
        " kbbbbbbbbbbbbk ",
        " kbbbbbbbbbbbbk ",
        " kbbBBBBBBBBbbk ",
        " kbbBkkBBBBBbbk ",
        " kbbBkkBBBBBbbk ",
        " kbbBkkBBBBBbbk ",
        " kbbBBBBBBBBbbk ",
        " kkkkkkkkkkkkkk ",
        "                ",
        "                ",
    ],
    'print': [
        "                ",
        "    kkkkkkkk    ",
        "    kwwwwwwk    ",
        "    kwwwwwwk    ",
        "  kkkkkkkkkkkk  ",
        " kggggggggggggk ",
        " kggggggggggGgk ",
        " kggggggggggggk ",
        " kkkkkkkkkkkkkk ",
        " kgkwwwwwwwwkgk ",
        "  kkwkkkkkkwkk  ",
        "    kwwwwwwk    ",
        "    kwkkkkwk    ",
        "    kwwwwwwk    ",
        "    kkkkkkkk    ",
        "                ",
    ],
    'star': [
        "                ",
        "       kk       ",
        "       kk       ",
        "      kyyk      ",
        "      kyyk      ",
        " kkkkkkyykkkkkk ",
        "  kyyyyyyyyyyk  ",
        "   kyyyyyyyyk   ",
        "    kyyyyyyk    ",
        "    kyyyyyyk    ",
        "   kyyykkyyyk   ",
        "   kyyk  kyyk   ",
        "  kyk      kyk  ",
        "  kk        kk  ",
        "                ",
        "                ",
    ],
    'left': [
        "                ",
        "                ",
        "  kkkkkkkkkkkk  ",
        "                ",
        "  kkkkkkkk      ",
        "                ",
        "  kkkkkkkkkkkk  ",
        "                ",
        "  kkkkkkkk      ",
        "                ",
        "  kkkkkkkkkkkk  ",
        "                ",
        "  kkkkkkkk      ",
        "                ",
        "                ",
        "                ",
    ],
    'bold': [
        "                ",
        "                ",
        "   kkkkkkkk     ",
        "    kkk  kkk    ",
        "    kkk  kkk    ",
        "    kkk  kkk    ",
        "    kkkkkkk     ",
        "    kkk  kkk    ",
        "    kkk   kkk   ",
        "    kkk   kkk   ",
        "    kkk  kkk    ",
        "   kkkkkkkk     ",
        "                ",
        "                ",
        "                ",
        "                ",
    ],
    'cancel': [
        "                ",
        "                ",
        "  rr        rr  ",
        "  rrr      rrr  ",
        "   rrr    rrr   ",
        "    rrr  rrr    ",
        "     rrrrrr     ",
        "      rrrr      ",
        "      rrrr      ",
        "     rrrrrr     ",
        "    rrr  rrr    ",
        "   rrr    rrr   ",
        "  rrr      rrr  ",
        "  rr        rr  ",
        "                ",
        "                ",
    ],
    'ok': [
        "                ",
        "                ",
        "                ",
        "             GG ",
        "            GGG ",
        "           GGG  ",
        "          GGG   ",
        "  GG     GGG    ",
        "  GGG   GGG     ",
        "   GGG GGG      ",
        "    GGGGG       ",
        "     GGG        ",
        "      G         ",
        "                ",
        "                ",
        "                ",
    ],
}


def mirrored(rows):
    return [r[::-1] for r in rows]


def centred(rows):
    # The "left" lines centred: short lines moved two pixels right.
    return [r.replace("  kkkkkkkk      ", "    kkkkkkkk    ") for r in rows]


PICTURES['right'] = mirrored(PICTURES['left'])
PICTURES['center'] = centred(PICTURES['left'])


def pixels(rows):
    assert len(rows) == 16, rows
    out = []
    for r in rows:
        assert len(r) == 16, repr(r)
        out.append([PALETTE[c] for c in r])
    return out


def write_bmp(path, px):
    h, w = len(px), len(px[0])
    stride = (w * 3 + 3) & ~3
    data = b''
    for row in reversed(px):   # bottom-up rows
        line = b''.join(bytes((b, g, r)) for (r, g, b) in row)
        data += line + b'\0' * (stride - len(line))
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def write_png(path, px):
    h, w = len(px), len(px[0])
    raw = b''.join(b'\0' + b''.join(bytes(p) for p in row) for row in px)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def main():
    for name, rows in sorted(PICTURES.items()):
        px = pixels(rows)
        if name == 'ok':
            write_png(os.path.join(HERE, 'ok.png'), px)
        else:
            write_bmp(os.path.join(HERE, name + '.bmp'), px)


if __name__ == '__main__':
    main()
