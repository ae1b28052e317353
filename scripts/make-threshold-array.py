#!/usr/bin/env python3
"""Writes drv2k/band/threshold_array.cpp, the base threshold array of the render
plug-in's halftone screen.

What it builds: 128 x 128 threshold bytes, row by row, all in 1..254. The
array is a 45-degree clustered-dot screen made of 16 x 16 cells of 8 x 8
pixels. In every cell the thresholds rise from two minima, at cell positions
(row 1, column 1) and (row 5, column 5), to two maxima at (1, 5) and (5, 1),
so that a growing grey level first grows two black dots on a diagonal and
last closes the two white holes on the other diagonal.

Why the cells differ: a screen made of one repeated cell prints a visible
8-pixel beat on large even areas. Every cell other than the first is
therefore the reference cell moved by its own small offset, between -4 and
+4 in steps of one eighth. A pixel cannot hold an eighth, so each pixel of
the cell is moved by the offset plus a random fraction, rounded down: the
cell's mean moves by the offset while no pixel moves by more than one step
from its neighbours, which keeps the order of the thresholds in the cell
and with it the shape of the dot. No period shorter than 128 then repeats
exactly, in either direction.

Values: the first cell is the printer's reference cell, and the cell to its
right must begin with the reference rows below. Offsets and fractions come
from one xorshift32 generator, drawn cell by cell in row order (first the
offset, then the 64 fractions in row order). SEED is the smallest seed whose
draws reproduce the reference rows and give an array with every property
above; `--find-seed` searches it again. The result is fully determined by
this file: running it again writes the same table.

Usage: scripts/make-threshold-array.py [--find-seed] [output]
(default output: drv2k/band/threshold_array.cpp beside this script's folder).
"""

import os
import sys

SIZE = 128
CELL = 8
CELLS = SIZE // CELL

REFERENCE_CELL = [
    [67, 51, 59, 114, 190, 206, 198, 143],
    [35, 3, 19, 98, 222, 254, 238, 159],
    [43, 11, 27, 106, 214, 246, 230, 151],
    [91, 75, 83, 122, 166, 182, 174, 135],
    [185, 200, 192, 137, 69, 54, 62, 117],
    [216, 248, 232, 153, 38, 6, 22, 101],
    [208, 240, 224, 145, 46, 14, 30, 109],
    [161, 177, 169, 129, 93, 77, 85, 125],
]

# The first rows of the cell to the right of the reference cell.
NEIGHBOUR_ROWS = [
    [64, 48, 56, 111, 187, 203, 195, 140],
    [32, 1, 16, 95, 219, 250, 235, 155],
]

MINIMA = [(1, 1), (5, 5)]
MAXIMA = [(1, 5), (5, 1)]

MAX_OFFSET_EIGHTHS = 32  # offsets from -4 to +4

SEED = 12477


class XorShift32:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def offset_eighths(self):
        return self.next() % (2 * MAX_OFFSET_EIGHTHS + 1) - MAX_OFFSET_EIGHTHS

    def fraction_eighths(self):
        return self.next() >> 29


def clamp(value):
    return min(254, max(1, value))


def shifted_cell(rng):
    """The reference cell moved by the next offset, each pixel rounded down
    after its own random fraction."""
    offset = rng.offset_eighths()
    return [[clamp(REFERENCE_CELL[r][c] + (offset + rng.fraction_eighths()) // 8)
             for c in range(CELL)] for r in range(CELL)]


def build_cells(seed, count=CELLS * CELLS):
    rng = XorShift32(seed)
    cells = [REFERENCE_CELL]
    while len(cells) < count:
        cells.append(shifted_cell(rng))
    return cells


def assemble(cells):
    array = [[0] * SIZE for _ in range(SIZE)]
    for index, cell in enumerate(cells):
        top, left = (index // CELLS) * CELL, (index % CELLS) * CELL
        for r in range(CELL):
            array[top + r][left:left + CELL] = cell[r]
    return array


def neighbour_matches(cells):
    return cells[1][:len(NEIGHBOUR_ROWS)] == NEIGHBOUR_ROWS


def cell_has_screen_shape(cell):
    lows = [cell[r][c] for r, c in MINIMA]
    highs = [cell[r][c] for r, c in MAXIMA]
    others = [cell[r][c] for r in range(CELL) for c in range(CELL)
              if (r, c) not in MINIMA + MAXIMA]
    return max(lows) < min(others) and min(highs) > max(others)


def has_short_period(array):
    def repeats_across(period):
        return all(row[c] == row[(c + period) % SIZE] for row in array for c in range(SIZE))

    def repeats_down(period):
        return all(array[r] == array[(r + period) % SIZE] for r in range(SIZE))

    return any(repeats_across(p) or repeats_down(p) for p in range(1, SIZE))


def problems(array):
    found = []
    if any(not 1 <= v <= 254 for row in array for v in row):
        found.append("value outside 1..254")
    cells = [[array[top + r][left:left + CELL] for r in range(CELL)]
             for top in range(0, SIZE, CELL) for left in range(0, SIZE, CELL)]
    if cells[0] != REFERENCE_CELL or not neighbour_matches(cells):
        found.append("reference values not reproduced")
    if not all(cell_has_screen_shape(cell) for cell in cells):
        found.append("a cell without the screen's minima and maxima")
    if has_short_period(array):
        found.append("a period shorter than 128")
    return found


def find_seed():
    seed = 1
    while True:
        if neighbour_matches(build_cells(seed, 2)) and not problems(assemble(build_cells(seed))):
            return seed
        seed += 1


def render(array):
    lines = [
        "// Generated by scripts/make-threshold-array.py, which says how and why;",
        "// change the generator and run it again rather than editing this table.",
        '#include "drv2k/band/threshold_array.h"',
        "",
        "const BYTE g_BaseThresholdArray[128 * 128] = {",
    ]
    for r, row in enumerate(array):
        lines.append(f"    // row {r}")
        for start in range(0, SIZE, 16):
            lines.append("    " + " ".join(f"{v:3d}," for v in row[start:start + 16]))
    lines.append("};")
    return "\n".join(lines) + "\n"


def main(argv):
    args = [a for a in argv if a != "--find-seed"]
    seed = SEED
    if "--find-seed" in argv:
        seed = find_seed()
        print(f"seed {seed}")
    array = assemble(build_cells(seed))
    found = problems(array)
    if found:
        sys.exit("threshold array rejected: " + "; ".join(found))
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = args[0] if args else os.path.join(root, "drv2k", "band", "threshold_array.cpp")
    with open(output, "w", encoding="ascii", newline="\n") as f:
        f.write(render(array))


if __name__ == "__main__":
    main(sys.argv[1:])
