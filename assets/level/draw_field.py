#!/usr/bin/python3
"""Draws resource/dat/field.dat as a plain picture, 6 pixels per tile, with the
room grid and the item letters, to look the world over while editing rooms.
(fieldcheck draw makes the picture with the game's own tiles.)

Usage: draw_field.py OUT.png [MAP]
"""
import json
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
# The grid, the rooms and the item letters, as the game and fieldcheck have them.
with open(os.path.join(HERE, 'level_facts.json'), encoding='ascii') as facts_file:
    FACTS = json.load(facts_file)
SIZE = FACTS['grid_size']
ITEMS = FACTS['items']


def main(argv):
    out = argv[0]
    path = argv[1] if len(argv) > 1 else os.path.join(ROOT, FACTS['map_file'])
    rows = open(path, 'rb').read().split(b'\n')[:SIZE]
    s = 6
    img = Image.new('RGB', (SIZE * s, SIZE * s))
    d = ImageDraw.Draw(img)
    for y, row in enumerate(rows):
        for x, b in enumerate(row[:SIZE]):
            ch = chr(b)
            col = COLOURS.get(ch, ITEM if ch in ITEMS else (255, 0, 255))
            d.rectangle([x * s, y * s, x * s + s - 1, y * s + s - 1], fill=col)
            if ch in ITEMS:
                d.text((x * s - 1, y * s - 4), ch, fill=(0, 0, 0))
    edge, width, height = FACTS['border'], FACTS['room_width'], FACTS['room_height']
    for c in range(FACTS['room_columns'] + 1):
        x = (edge + width * c) * s
        d.line([x, 0, x, SIZE * s], fill=(255, 0, 255))
    for r in range(FACTS['room_rows'] + 1):
        y = (edge + height * r) * s
        d.line([0, y, SIZE * s, y], fill=(255, 0, 255))
    img.save(out)


if __name__ == '__main__':
    main(sys.argv[1:])
