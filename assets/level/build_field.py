#!/usr/bin/env python3
"""Assembles the world map resource/dat/field.dat from the rooms in rooms.txt.

The world is 128 x 128 tiles: a one-tile solid border around a grid of
6 x 7 rooms of 21 x 18 tiles. Each room in rooms.txt starts with a line
"== COLUMN ROW NAME" followed by 18 lines of 21 tile characters, where '.'
stands for open air. Rooms not written are solid rock.

Usage: build_field.py [--check] [--out FILE] [--verify FILE]
  --check   report problems only, write nothing
  --verify  exit 1 unless FILE holds exactly the map the rooms make
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# The grid, the rooms and the tile letters, as the game and fieldcheck have them.
with open(os.path.join(HERE, 'level_facts.json'), encoding='ascii') as facts_file:
    FACTS = json.load(facts_file)
SIZE = FACTS['grid_size']
ROOM_W, ROOM_H = FACTS['room_width'], FACTS['room_height']
COLS, ROWS = FACTS['room_columns'], FACTS['room_rows']
TILES = set(FACTS['tiles'])
ITEMS = list(FACTS['items'])
SOLID = set(FACTS['solid'])


def read_rooms(path):
    rooms = {}
    errors = []
    current = None
    with open(path, encoding='ascii') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if line.startswith('=='):
                parts = line.split()
                current = (int(parts[1]), int(parts[2]))
                if current in rooms:
                    errors.append(f'line {number}: room {current} written twice')
                rooms[current] = {'name': ' '.join(parts[3:]), 'lines': [], 'at': number}
            elif line.startswith('#') or current is None:
                continue
            elif line.strip() == '' and len(rooms[current]['lines']) >= ROOM_H:
                continue
            else:
                rooms[current]['lines'].append((number, line))
    for key, room in rooms.items():
        lines = room['lines']
        if len(lines) != ROOM_H:
            errors.append(f"room {key} {room['name']}: {len(lines)} lines, want {ROOM_H}")
        for number, line in lines:
            if len(line) != ROOM_W:
                errors.append(f'line {number}: {len(line)} characters, want {ROOM_W}')
            bad = set(line) - TILES - {'.'}
            if bad:
                errors.append(f'line {number}: unknown tiles {sorted(bad)}')
    return rooms, errors


def assemble(rooms):
    grid = [['B'] * SIZE for _ in range(SIZE)]
    for (c, r), room in rooms.items():
        for y, (_, line) in enumerate(room['lines'][:ROOM_H]):
            for x, ch in enumerate(line[:ROOM_W]):
                grid[1 + ROOM_H * r + y][1 + ROOM_W * c + x] = ' ' if ch == '.' else ch
    for i in range(SIZE):
        grid[0][i] = grid[SIZE - 1][i] = 'U'
        grid[i][0] = grid[i][SIZE - 1] = 'U'
    return grid


def check(grid):
    problems = []
    flat = ''.join(''.join(row) for row in grid)
    for item in ITEMS:
        n = flat.count(item)
        if n != 1:
            problems.append(f"item '{item}' appears {n} times")
    if flat.count('@') != 1:
        problems.append(f"start appears {flat.count('@')} times")
    # doors: an open edge cell facing a solid cell of the next room is a dead door
    for r in range(ROWS):
        for c in range(COLS):
            if c + 1 < COLS:
                x = ROOM_W * (c + 1)
                for y in range(1 + ROOM_H * r, 1 + ROOM_H * (r + 1)):
                    a, b = grid[y][x], grid[y][x + 1]
                    if (a in SOLID) != (b in SOLID):
                        problems.append(f'door mismatch between rooms ({c},{r}) and ({c+1},{r}) at world row {y}')
    return problems


def main(argv):
    out = os.path.join(ROOT, FACTS['map_file'])
    only_check = '--check' in argv
    if '--out' in argv:
        out = argv[argv.index('--out') + 1]
    rooms, errors = read_rooms(os.path.join(HERE, 'rooms.txt'))
    if errors:
        print('\n'.join(errors))
        return 1
    grid = assemble(rooms)
    problems = check(grid)
    for p in problems:
        print('warning:', p)
    if only_check:
        return 1 if problems else 0
    data = b''.join((''.join(row) + '\r\n').encode('ascii') for row in grid)
    assert len(data) == SIZE * (SIZE + 2)
    if '--verify' in argv:
        target = argv[argv.index('--verify') + 1]
        with open(target, 'rb') as f:
            same = f.read() == data
        print(f"{target}: {'matches' if same else 'differs from'} {os.path.join(HERE, 'rooms.txt')}")
        return 0 if same and not problems else 1
    os.makedirs(os.path.dirname(out), exist_ok=True)
    tmp = out + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, out)
    print(f'wrote {out}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
