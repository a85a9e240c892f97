#!/usr/bin/env python3
"""Writes the navigator's pictures: the ten 16 x 16 toolbar bitmaps (4 bits a pixel, the
standard 16-colour palette, on the light grey 192, 192, 192 that the buttons treat as
transparent) and the two 8 x 9 close-button bitmaps (24 bits a pixel).

    make_pictures.py               writes the BMP files next to this script
    make_pictures.py --preview P   also writes P, a PNG sheet of every picture enlarged and
                                   at 100 %, in colour and in grey, to judge them by eye

The pictures are one family: every shape is a bright fill inside a one-pixel outline of its
own darker shade (blue in navy, lime in green, red in maroon), set in the same 12 x 12 field.
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 colours, in palette order.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# One letter per palette entry, as the drawings below use them.
LETTERS = {
    'k': 0,    # black
    'm': 1,    # maroon
    'g': 2,    # green
    'o': 3,    # olive
    'n': 4,    # navy
    ' ': 7,    # light grey: the transparent background
    'd': 8,    # grey
    'r': 9,    # red
    'l': 10,   # lime
    'y': 11,   # yellow
    'b': 12,   # blue
    'w': 15,   # white
}

TOOLBAR = {
    # 0 "Primo": a bar and a triangle pointing left.
    'primo': [
        "                ",
        "                ",
        "   nnn      n   ",
        "   nbn     nn   ",
        "   nbn    nbn   ",
        "   nbn   nbbn   ",
        "   nbn  nbbbn   ",
        "   nbn nbbbbn   ",
        "   nbn  nbbbn   ",
        "   nbn   nbbn   ",
        "   nbn    nbn   ",
        "   nbn     nn   ",
        "   nnn      n   ",
        "                ",
        "                ",
        "                ",
    ],
    # 1 "Indietro": a triangle pointing left.
    'indietro': [
        "                ",
        "                ",
        "          n     ",
        "         nn     ",
        "        nbn     ",
        "       nbbn     ",
        "      nbbbn     ",
        "     nbbbbn     ",
        "      nbbbn     ",
        "       nbbn     ",
        "        nbn     ",
        "         nn     ",
        "          n     ",
        "                ",
        "                ",
        "                ",
    ],
    # 6 "Aggiungi": a plus sign.
    'aggiungi': [
        "                ",
        "                ",
        "                ",
        "      gggg      ",
        "      gllg      ",
        "      gllg      ",
        "   ggggllgggg   ",
        "   gllllllllg   ",
        "   gllllllllg   ",
        "   ggggllgggg   ",
        "      gllg      ",
        "      gllg      ",
        "      gggg      ",
        "                ",
        "                ",
        "                ",
    ],
    # 7 "Elimina": a minus sign.
    'elimina': [
        "                ",
        "                ",
        "                ",
        "                ",
        "                ",
        "                ",
        "   mmmmmmmmmm   ",
        "   mrrrrrrrrm   ",
        "   mrrrrrrrrm   ",
        "   mmmmmmmmmm   ",
        "                ",
        "                ",
        "                ",
        "                ",
        "                ",
        "                ",
    ],
    # 8 "Modifica": a sheet with lines of text, lifted out of the dotted outline it left on a
    # blue tab.
    'modifica': [
        "                ",
        "                ",
        " nnnnnnn        ",
        " nbbbbbn        ",
        " nnnnkkkkkkkkk  ",
        " k   kwwwwwwwk  ",
        "     kwkkkkkwk  ",
        " k   kwwwwwwwk  ",
        "     kwkkkkwwk  ",
        " k   kwwwwwwwk  ",
        "     kwkkkkkwk  ",
        " k   kwwwwwwwk  ",
        "     kwkkkwwwk  ",
        " k k kwwwwwwwk  ",
        "     kkkkkkkkk  ",
        "                ",
    ],
    # 9 "Salva": a floppy disk (the pencil is laid over it below).
    'salva': [
        "                ",
        " kkkkkkkkkk     ",
        " koowwwwwok     ",
        " koowwkwwok     ",
        " koowwkwwok     ",
        " koowwwwwok     ",
        " kooooooook     ",
        " kowwwwwwok     ",
        " kowddddwok     ",
        " kowwwwwwok     ",
        " kkkkkkkkkk     ",
        "                ",
        "                ",
        "                ",
        "                ",
        "                ",
    ],
    # 10 "Annulla": a cross (the pencil is laid over it below).
    'annulla': [
        "                ",
        " mmm     mmm    ",
        "  rrr   rrr     ",
        "   rrr rrr      ",
        "    rrrrr       ",
        "     rrr        ",
        "    rrrrr       ",
        "   rrr rrr      ",
        "  rrr   rrr     ",
        " mmm     mmm    ",
        "                ",
        "                ",
        "                ",
        "                ",
        "                ",
        "                ",
    ],
    # 4 "Cerca,ordina,stampa...": binoculars.
    'cerca': [
        "                ",
        "                ",
        "  kkkk    kkkk  ",
        "  kddk    kddk  ",
        "  kddk    kddk  ",
        " kkkkkkkkkkkkkk ",
        " kddddkkkkddddk ",
        "kkddddkddkddddkk",
        "kdwwddkddkdwwddk",
        "kdwdddkkkkdwdddk",
        "kdddddk  kdddddk",
        "kdddddk  kdddddk",
        " kdddk    kdddk ",
        "  kkk      kkk  ",
        "                ",
        "                ",
    ],
}

# Save and cancel act on the edit in progress: a pencil writing three dots, over the floppy disk
# and over the cross alike ('.' keeps the picture below).
PENCIL = [
    "................",
    "................",
    "................",
    "................",
    "................",
    ".............kk.",
    "............kyyk",
    "...........kyyk.",
    "..........kyyk..",
    ".........kyyk...",
    "........kyyk....",
    ".......kwwk.....",
    "......kkk.......",
    "......k.........",
    ".k.k.k..........",
    "................",
]


def overlaid(rows, over):
    return [''.join(o if o != '.' else r for r, o in zip(row, orow)) for row, orow in zip(rows, over)]


TOOLBAR['salva'] = overlaid(TOOLBAR['salva'], PENCIL)
TOOLBAR['annulla'] = overlaid(TOOLBAR['annulla'], PENCIL)


def mirrored(rows):
    return [r[::-1] for r in rows]


TOOLBAR['avanti'] = mirrored(TOOLBAR['indietro'])
TOOLBAR['ultimo'] = mirrored(TOOLBAR['primo'])

# The close buttons: 8 pixels wide, 9 high, true colour.
CLOSE = {
    # sdButton2 and sdButton4: a cross.
    'chiudi': [
        "        ",
        "kk    kk",
        " kk  kk ",
        "  kkkk  ",
        "   kk   ",
        "  kkkk  ",
        " kk  kk ",
        "kk    kk",
        "        ",
    ],
    # sdButton3: a bar.
    'accetta': [
        "        ",
        "        ",
        "        ",
        "        ",
        "kkkkkkkk",
        "kwwwwwwk",
        "kkkkkkkk",
        "        ",
        "        ",
    ],
}


def indices(rows, w, h):
    assert len(rows) == h, rows
    for r in rows:
        assert len(r) == w, repr(r)
    return [[LETTERS[c] for c in r] for r in rows]


def bmp_headers(w, h, bits, data, colours):
    offset = 14 + 40 + 4 * colours
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, bits, 0, len(data), 2835, 2835, colours, colours)
    return header + info


def write_bmp4(path, idx):
    h, w = len(idx), len(idx[0])
    stride = ((w + 1) // 2 + 3) & ~3
    data = b''
    for row in reversed(idx):   # bottom-up rows
        line = bytes((row[i] << 4) | (row[i + 1] if i + 1 < w else 0) for i in range(0, w, 2))
        data += line + b'\0' * (stride - len(line))
    palette = b''.join(bytes((b, g, r, 0)) for (r, g, b) in VGA)
    with open(path, 'wb') as f:
        f.write(bmp_headers(w, h, 4, data, 16) + palette + data)


def write_bmp24(path, idx):
    h, w = len(idx), len(idx[0])
    stride = (w * 3 + 3) & ~3
    data = b''
    for row in reversed(idx):
        line = b''.join(bytes((VGA[i][2], VGA[i][1], VGA[i][0])) for i in row)
        data += line + b'\0' * (stride - len(line))
    with open(path, 'wb') as f:
        f.write(bmp_headers(w, h, 24, data, 0) + data)


def write_png(path, px):
    h, w = len(px), len(px[0])
    raw = b''.join(b'\0' + b''.join(bytes(p) for p in row) for row in px)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def grey(rgb):
    v = (rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11) // 100
    return (v, v, v)


def preview(path, pictures):
    """Each picture enlarged 8 times, then a row at 100 % in colour and in grey."""
    zoom, pad = 8, 8
    cell = 16 * zoom + pad
    w = pad + cell * len(pictures)
    h = pad + cell + 2 * (16 + pad)
    px = [[(160, 160, 160)] * w for _ in range(h)]
    for n, (_, idx) in enumerate(pictures):
        ph, pw = len(idx), len(idx[0])
        ox = pad + n * cell + (16 - pw) * zoom // 2
        oy = pad + (16 - ph) * zoom // 2
        for y in range(ph):
            for x in range(pw):
                c = VGA[idx[y][x]]
                for dy in range(zoom - 1):
                    for dx in range(zoom - 1):
                        px[oy + y * zoom + dy][ox + x * zoom + dx] = c
        for row, conv in ((pad + cell, lambda c: c), (pad + cell + 16 + pad, grey)):
            bx = pad + n * cell + (16 - pw) // 2 + 56
            for y in range(ph):
                for x in range(pw):
                    px[row + y + (16 - ph) // 2][bx + x] = conv(VGA[idx[y][x]])
    write_png(path, px)


def main(argv):
    order = ['primo', 'indietro', 'avanti', 'ultimo', 'aggiungi', 'elimina', 'modifica', 'salva', 'annulla', 'cerca']
    sheet = []
    for name in order:
        idx = indices(TOOLBAR[name], 16, 16)
        write_bmp4(os.path.join(HERE, name + '.bmp'), idx)
        sheet.append((name, idx))
    for name, rows in CLOSE.items():
        idx = indices(rows, 8, 9)
        write_bmp24(os.path.join(HERE, name + '.bmp'), idx)
        sheet.append((name, idx))
    if len(argv) == 3 and argv[1] == '--preview':
        preview(argv[2], sheet)


if __name__ == '__main__':
    main(sys.argv)
