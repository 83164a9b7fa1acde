#!/usr/bin/env python3
"""Reads the tool panel off a screenshot of the viewer's window and checks that
the position label shows whole, clear of the search box, and that the "Win"
switch's circle stands clear of the "OEM" caption. Its last line says where
the search box and the switches stand.

The controls are found by their colours: the panel is the colour of its top
left corner down to the grid's frame; the search box is the first long run of
white in the panel's middle row; the switches' circles are the short runs of
columns holding white to the right of it. Ink is a pixel darker than mid-grey.

Usage: panel_pixels.py SCREENSHOT LABEL_TEXT
"""
import subprocess
import sys


def load(path):
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    magic, size, maxval, data = ppm.split(b"\n", 3)
    assert magic == b"P6" and maxval == b"255", "unexpected image format"
    width, height = map(int, size.split())
    return width, height, data


def main():
    path, text = sys.argv[1], sys.argv[2]
    width, _, data = load(path)

    def rgb(x, y):
        i = 3 * (y * width + x)
        return tuple(data[i:i + 3])

    def luma(x, y):
        return sum(rgb(x, y)) / 3

    panel = rgb(1, 1)
    height = next(y for y in range(1, 200) if rgb(1, y) != panel)
    rows = range(height)
    white = (255, 255, 255)
    ink = [any(luma(x, y) < 128 for y in rows) for x in range(width)]
    whites = [any(rgb(x, y) == white for y in rows) for x in range(width)]

    def runs(flags, start):
        found, x = [], start
        while x < width:
            if flags[x]:
                end = x
                while end + 1 < width and flags[end + 1]:
                    end += 1
                found.append((x, end))
                x = end + 1
            else:
                x += 1
        return found

    middle = height // 2
    box = next((r for r in runs([rgb(x, middle) == white for x in range(width)], 0) if r[1] - r[0] >= 40), None)
    if box is None:
        return fail("no search box found in the panel")
    frame = box[0] - 1
    label = [x for x in range(frame) if ink[x]]
    if not label:
        return fail("no position label found left of the search box")

    # The label's text as the font of the panel draws it: the panel is 23
    # design pixels high for a 13-pixel font.
    font_px = round(height * 13 / 23)
    whole = int(subprocess.run(
        ["convert", "-font", "DejaVu-Sans", "-pointsize", str(font_px), "-density", "72",
         "label:" + text, "-trim", "-format", "%w", "info:"],
        check=True, capture_output=True, text=True).stdout)
    shown = label[-1] - label[0] + 1
    problems = []
    if shown < 0.85 * whole:
        problems.append(f"the label shows {shown} of about {whole} pixels of '{text}'")
    if frame - label[-1] - 1 < 2:
        problems.append(f"the label's ink reaches column {label[-1]}, the search box starts at {frame}")

    circles = [r for r in runs(whites, box[1] + 2) if 4 <= r[1] - r[0] + 1 <= 20]
    if len(circles) < 2:
        return fail(f"two switch circles expected right of the search box, found {circles}")
    (_, first_end), (second_start, _) = circles[:2]
    caption = [x for x in range(first_end + 1, second_start) if ink[x]]
    if not caption:
        return fail("no caption between the two switch circles")
    outline = next(x for x in range(caption[-1] + 1, second_start + 1)
                   if x == second_start or any(luma(x, y) < 200 for y in rows))
    clear = outline - caption[-1] - 1
    if clear < 3:
        problems.append(f"only {clear} clear columns between the 'OEM' caption and the next circle")

    for p in problems:
        print("panel: " + p, file=sys.stderr)
    print(f"panel {height} px high; label ink {label[0]}..{label[-1]} of about {whole} px, "
          f"search box from {frame}; caption ends {caption[-1]}, next circle from {outline}")
    # Where the controls stand, for comparing one screenshot with another.
    print(f"placed: search box {frame}, switches {circles[0][0]} {circles[1][0]}")
    return 1 if problems else 0


def fail(message):
    print("panel: " + message, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
