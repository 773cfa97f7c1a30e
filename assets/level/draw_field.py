#!/usr/bin/python3
"""Draws resource/dat/field.dat as a plain picture, 6 pixels per tile, with the
room grid and the item letters, to look the world over while editing rooms.
(fieldcheck draw makes the picture with the game's own tiles.)

Usage: draw_field.py OUT.png [MAP]
"""
import os
import sys
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
COLOURS = {
    ' ': (250, 250, 250), 'H': (205, 215, 235), 'U': (90, 80, 70), 'B': (60, 55, 60),
    '~': (150, 110, 40), '<': (40, 150, 150), '>': (40, 110, 200), '*': (230, 30, 30),
    'I': (140, 220, 255), '@': (0, 200, 0),
}
ITEM = (255, 200, 0)


def main(argv):
    out = argv[0]
    path = argv[1] if len(argv) > 1 else os.path.join(ROOT, 'resource', 'dat', 'field.dat')
    rows = open(path, 'rb').read().split(b'\n')[:128]
    s = 6
    img = Image.new('RGB', (128 * s, 128 * s))
    d = ImageDraw.Draw(img)
    for y, row in enumerate(rows):
        for x, b in enumerate(row[:128]):
            ch = chr(b)
            col = COLOURS.get(ch, ITEM if ch.isalpha() else (255, 0, 255))
            d.rectangle([x * s, y * s, x * s + s - 1, y * s + s - 1], fill=col)
            if ch.isalpha() and ch not in 'HUBI':
                d.text((x * s - 1, y * s - 4), ch, fill=(0, 0, 0))
    for c in range(7):
        d.line([(1 + 21 * c) * s, 0, (1 + 21 * c) * s, 128 * s], fill=(255, 0, 255))
    for r in range(8):
        d.line([0, (1 + 18 * r) * s, 128 * s, (1 + 18 * r) * s], fill=(255, 0, 255))
    img.save(out)


if __name__ == '__main__':
    main(sys.argv[1:])
