#!/usr/bin/env python3
"""Reads a copied block back the way a spreadsheet reads pasted text and checks
it against the table file: one row a record, exactly one cell a field, and each
cell the field's text as the grid shows it in the OEM view (cut at the first
NUL, converted from the DOS code page).

Usage: copied_table.py TABLE COPIED_TEXT_FILE
"""
import csv
import io
import struct
import sys


# The letters past the Russian alphabet and the signs, as the viewer shows them.
NAMED = {0xFA: "·", 0xFC: "№", 0xFD: "¤", 0xFF: "\u00a0", 0xFE: "•", 0xC5: "+"}
NAMED.update(zip(range(0xF0, 0xFA), "ЁёҐґЄєІіЇї"))
NAMED.update(dict.fromkeys((0xB3, 0xB4, 0xC3), "|"))  # box lines as plain signs
NAMED.update(dict.fromkeys((0xBF, 0xC0, 0xD9, 0xDA), "-"))
NAMED.update(dict.fromkeys((0xC1, 0xC2, 0xC4), "—"))


def oem_char(b):
    """The character the viewer shows for one OEM byte."""
    if 0x80 <= b <= 0xAF or 0xE0 <= b <= 0xEF:
        return bytes([b]).decode("cp866")  # the Russian letters
    # Every other byte is kept, and so reads as Windows-1251.
    return NAMED.get(b) or bytes([b]).decode("cp1251")


def records(path):
    data = open(path, "rb").read()
    count, header_size, record_size = struct.unpack_from("<IHH", data, 4)
    sizes = [data[32 * i + 16] for i in range(1, header_size // 32)]
    table = [oem_char(b) for b in range(256)]
    for r in range(count):
        rec = data[header_size + r * record_size:header_size + (r + 1) * record_size]
        row, at = [], 1
        for size in sizes:
            raw = rec[at:at + size].split(b"\0", 1)[0]
            row.append("".join(table[b] for b in raw))
            at += size
        yield row


def main():
    expected = list(records(sys.argv[1]))
    text = open(sys.argv[2], "rb").read().decode("utf-8")
    got = list(csv.reader(io.StringIO(text, newline=""), dialect="excel-tab"))
    problems = []
    if len(got) != len(expected):
        problems.append(f"{len(got)} rows read back for {len(expected)} records")
    for i, (want, row) in enumerate(zip(expected, got), start=1):
        if len(row) != len(want):
            problems.append(f"record {i}: {len(row)} cells for {len(want)} fields: {row!r}")
        else:
            problems += [f"record {i}, field {j}: {c!r} instead of {w!r}"
                         for j, (w, c) in enumerate(zip(want, row), start=1) if c != w]
    quoted = sum(any(ch in cell for ch in "\t\r\n") for row in expected for cell in row)
    for p in problems[:10]:
        print(p, file=sys.stderr)
    if problems:
        return 1
    print(f"{len(got)} records read back whole, {quoted} cells with a tab or a line break")
    return 0


if __name__ == "__main__":
    sys.exit(main())
