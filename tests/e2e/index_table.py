#!/usr/bin/env python3
"""A small dBase III table with an NDX keyed on its NAME field, and what the
copy of it must give in the index's order (field names, then the records,
tab-separated, CR LF between lines).

Usage: index_table.py make DIR   (t.dbf, t.ndx, by_name.txt, by_name_big.txt)
"""
import os
import struct
import sys

from roworder_table import dbf_bytes

FIELDS = [("NAME", "C", 10), ("N", "N", 5)]
RECORDS = [("Petrenko", "   12", " "), ("Adamenko", "    3", "*"), ("Sydorenko", "   40", " "),
           ("Bondar", "    3", " "), ("Ivanenko", "   25", " ")]
KEY = 10


def ndx(order):
    """Block 0 the header, block 1 the root, which is a leaf: each entry a
    child page (0), the record number and the key, in key order."""
    group = (KEY + 8 + 3) // 4 * 4
    head = bytearray(512)
    struct.pack_into("<II", head, 0, 1, 2)
    struct.pack_into("<HHHH", head, 12, KEY, (512 - 4) // group, 0, group)
    head[24:28] = b"NAME"
    leaf = bytearray(512)
    struct.pack_into("<I", leaf, 0, len(order))
    for k, i in enumerate(order):
        at = 4 + k * group
        struct.pack_into("<II", leaf, at, 0, i + 1)
        leaf[at + 8:at + 8 + KEY] = RECORDS[i][0].encode().ljust(KEY, b" ")
    return bytes(head + leaf)


def make(folder):
    by_name = sorted(range(len(RECORDS)), key=lambda i: RECORDS[i][0])
    files = {"t.dbf": dbf_bytes(FIELDS, RECORDS, "ascii"), "t.ndx": ndx(by_name)}
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    def copy(order):
        lines = ["\t".join(f[0] for f in FIELDS)]
        lines += ["\t".join([RECORDS[i][0].ljust(10), RECORDS[i][1]]) for i in order]
        return "\r\n".join(lines)

    by_n = sorted(by_name, key=lambda i: float(RECORDS[i][1]))  # ties in the index's order
    texts = {"by_name.txt": copy(by_name), "by_name_then_n.txt": copy(by_n)}
    for name, text in texts.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "make":
        sys.exit(__doc__)
    make(sys.argv[2])
