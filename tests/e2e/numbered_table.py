#!/usr/bin/env python3
"""Writes a dBase table of N numbered records for the memory tests:
ID C(7) holds the record number with leading zeros, TEXT C(200) words in the
DOS Cyrillic page. With --record K it prints record K as the grid copies it
(ID, a tab, TEXT converted), instead of writing."""
import struct
import sys

TEXT_SIZE = 200


def oem_text(i):
    # small letters а..п (0xA0..0xAF) and р..я (0xE0..0xEF), words of 9 and a blank
    letters = bytes(range(0xA0, 0xB0)) + bytes(range(0xE0, 0xF0))
    word = bytes(letters[(i + k) % 32] for k in range(9)) + b" "
    return (word * (TEXT_SIZE // len(word) + 1))[:TEXT_SIZE]


def shown(b):
    if 0xA0 <= b <= 0xAF:
        return chr(0x430 + b - 0xA0)
    if 0xE0 <= b <= 0xEF:
        return chr(0x440 + b - 0xE0)
    return chr(b)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--record":
        k = int(sys.argv[3])
        sys.stdout.write("%07d\t%s" % (k, "".join(shown(b) for b in oem_text(k))))
        return
    path, n = sys.argv[1], int(sys.argv[2])
    fields = [(b"ID", 7), (b"TEXT", TEXT_SIZE)]
    header_size = 32 + 32 * len(fields) + 1
    record_size = 1 + sum(size for _, size in fields)
    head = struct.pack("<BBBBiHH20x", 3, 124, 1, 15, n, header_size, record_size)
    for name, size in fields:
        head += name.ljust(11, b"\0") + b"C" + b"\0" * 4 + bytes([size, 0]) + b"\0" * 14
    head += b"\r"
    texts = [oem_text(i) for i in range(32)]
    with open(path, "wb") as f:
        f.write(head)
        step = 100000
        for start in range(1, n + 1, step):
            f.write(b"".join(b" " + b"%07d" % i + texts[i % 32] for i in range(start, min(n, start + step - 1) + 1)))
        f.write(b"\x1a")


main()
