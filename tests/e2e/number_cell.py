#!/usr/bin/env python3
"""Checks on a screenshot that a number cell's ink lies in its right half.

The cell starts at LEFT, TOP (inside its left grid line) and is one row high;
its right edge is the first grid line after it: a column of one colour, not
white, down the whole row. A number view widens its column to its widest
value, so the edge is found rather than assumed. Ink is a pixel darker than
mid-grey.

Usage: number_cell.py SCREENSHOT LEFT TOP
"""
import sys

from panel_pixels import load


def main():
    path, left, top = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    width, _, data = load(path)

    def rgb(x, y):
        i = 3 * (y * width + x)
        return tuple(data[i:i + 3])

    rows = range(top + 1, top + 19)
    edge = next((x for x in range(left + 4, width)
                 if rgb(x, top + 1) != (255, 255, 255) and all(rgb(x, y) == rgb(x, top + 1) for y in rows)),
                None)
    if edge is None:
        sys.exit("no grid line right of the cell")
    ink = [x for x in range(left, edge) for y in rows if sum(rgb(x, y)) / 3 < 128]
    middle = (left + edge) // 2
    if not ink:
        sys.exit("no number drawn in the cell")
    if min(ink) < middle:
        sys.exit(f"ink at x={min(ink)}, left of the cell's middle {middle} (cell {left}..{edge})")
    print(f"number cell {left}..{edge}: ink from {min(ink)} to {max(ink)}")


if __name__ == "__main__":
    main()
