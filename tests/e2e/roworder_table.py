#!/usr/bin/env python3
"""A small table for the row order test, and what the copy of it must give
sorted by its number column and filtered by a word (field names, then the
records, tab-separated, CR LF between lines).

Usage: roworder_table.py make DIR   (t.dbf, by_amount.txt, by_amount_desc.txt,
                                      filtered.txt)
"""
import os
import struct
import sys

FIELDS = [("NAME", "C", 12), ("AMOUNT", "N", 8)]
RECORDS = [("Шевченко", "    12.5", " "), ("Іваненко", "       3", " "),
           ("Ґудзь", "        ", " "), ("Коваль", "     100", "*"), ("Ірина", "       3", " ")]


def dbf_bytes(fields, records, codec, language=0):
    """A dBase III table of fields (name, type, width) whose records are
    (each field's text, the deletion flag), the texts in codec."""
    size = 1 + sum(f[2] for f in fields)
    header = bytearray(32)
    header[0] = 0x03
    header[1:4] = bytes([126, 12, 15])
    struct.pack_into("<IHH", header, 4, len(records), 32 * (len(fields) + 1) + 1, size)
    header[29] = language
    out = bytes(header)
    for name, kind, width in fields:
        d = bytearray(32)
        d[0:len(name)] = name.encode()
        d[11] = ord(kind)
        d[16] = width
        out += bytes(d)
    out += b"\r"
    for *texts, flag in records:
        out += flag.encode()
        out += b"".join(t.encode(codec).ljust(f[2], b" ") for t, f in zip(texts, fields))
    return out + b"\x1a"


def make(folder):
    out = dbf_bytes(FIELDS, RECORDS, "cp1125", language=0x26)
    with open(os.path.join(folder, "t.dbf"), "wb") as f:
        f.write(out)

    def copy(order):
        lines = ["\t".join(f[0] for f in FIELDS)]
        lines += ["\t".join([RECORDS[i][0].ljust(12), RECORDS[i][1]]) for i in order]
        return "\r\n".join(lines)

    def amount(i):
        text = RECORDS[i][1].strip()
        return (0, 0.0) if not text else (1, float(text))

    everyone = range(len(RECORDS))
    up = sorted(everyone, key=amount)  # stable: ties keep record order
    # reverse=True keeps ties in record order too, as the viewer does.
    down = sorted(everyone, key=amount, reverse=True)
    texts = {"by_amount.txt": copy(up), "by_amount_desc.txt": copy(down),
             "filtered.txt": copy([i for i in up if "енко" in RECORDS[i][0].lower()])}
    for name, text in texts.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "make":
        sys.exit(__doc__)
    make(sys.argv[2])
