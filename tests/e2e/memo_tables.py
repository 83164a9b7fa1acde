#!/usr/bin/env python3
"""The memo tables of the end-to-end test, written byte by byte, and the check
of a copied memo column against the memo files read on their own.

Four tables, one per kind of memo file: dBase III (.dbt in capitals), dBase IV
(.dbt), FoxPro (.fpt) and Visual FoxPro (.fpt, 4-byte pointers). Each has the
memo field first and a 4-byte text field after it.

Usage: memo_tables.py make DIR
       memo_tables.py check TABLE COPIED_TEXT_FILE
"""
import csv
import io
import os
import struct
import sys

from copied_table import oem_char

# The memos: DOS-page text with each kind of line break, a tab, a NUL (the
# text ends there), a leading quote; then no memo, and a block past the end.
MEMOS = [
    "Привіт, світ!\r\nЇжак\tҐанок".encode("cp1125"),
    None,
    b'"quoted" a\rb\nc\0hidden',
    "ЄС\r\n\r\nкінець".encode("cp1125"),
    "past",
]
NAMES = [b"one ", b"two ", b"thre", b"four", b"five"]


def dbf(version, memo_size, pointers, vfp=False):
    fields = [(b"NOTE", b"M", memo_size), (b"NAME", b"C", 4)]
    header_size = 32 + 32 * len(fields) + 1 + (263 if vfp else 0)
    record_size = 1 + sum(f[2] for f in fields)
    out = bytearray(struct.pack("<B3BIHH20x", version, 124, 1, 15, len(pointers), header_size, record_size))
    at = 1
    for name, kind, size in fields:
        out += name.ljust(11, b"\0") + kind + struct.pack("<I", at) + bytes([size, 0]) + bytes(14)
        at += size
    out += b"\r" + bytes(263 if vfp else 0)
    for pointer, name in zip(pointers, NAMES):
        out += b" " + pointer + name
    return bytes(out + b"\x1a")


def ten(block):
    return b" " * 10 if block is None else str(block).rjust(10).encode()


def four(block):
    return struct.pack("<I", 0 if block is None else block)


def blocks(size, past, wrap):
    """A memo file of `size`-byte blocks after a 512-byte header, each memo
    wrapped as its kind stores it; and each record's block number (None for
    no memo, `past` for one past the end of the file)."""
    data, numbers = bytearray(512), []
    for m in MEMOS:
        if m is None or m == "past":
            numbers.append(None if m is None else past)
            continue
        numbers.append(len(data) // size)
        data += wrap(m)
        data += bytes(-len(data) % size)
    return data, numbers


def make(folder):
    # dBase III: 512-byte blocks, each text ended by 1A.
    dbt, numbers = blocks(512, 9999, lambda m: m + b"\x1a\x1a")
    struct.pack_into("<I", dbt, 0, len(dbt) // 512)
    write(folder, "d3.dbf", dbf(0x83, 10, [ten(b) for b in numbers]))
    write(folder, "D3.DBT", dbt)

    # dBase IV: 64-byte blocks named at bytes 20-21; FF FF 08 00 and a length
    # that counts those 8 bytes before each text.
    size = 64
    dbt4, numbers = blocks(size, 70000, lambda m: b"\xff\xff\x08\x00" + struct.pack("<I", len(m) + 8) + m)
    struct.pack_into("<I", dbt4, 0, len(dbt4) // size)
    struct.pack_into("<H", dbt4, 20, size)
    write(folder, "d4.dbf", dbf(0x8B, 10, [ten(b) for b in numbers]))
    write(folder, "d4.dbt", dbt4)

    # FoxPro and Visual FoxPro: the block size big-endian at bytes 6-7, a
    # big-endian type (1, text) and length before each text.
    fpt, numbers = blocks(size, 123456, lambda m: struct.pack(">II", 1, len(m)) + m)
    struct.pack_into(">I", fpt, 0, len(fpt) // size)
    struct.pack_into(">H", fpt, 6, size)
    write(folder, "fox.dbf", dbf(0xF5, 10, [ten(b) for b in numbers]))
    write(folder, "fox.fpt", fpt)
    write(folder, "vfp.dbf", dbf(0x30, 4, [four(b) for b in numbers], vfp=True))
    write(folder, "vfp.fpt", fpt)


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def memo_file(table):
    folder, base = os.path.split(table)
    stem = os.path.splitext(base)[0]
    for name in os.listdir(folder or "."):
        s, ext = os.path.splitext(name)
        if s.lower() == stem.lower() and ext.lower() in (".dbt", ".fpt"):
            return os.path.join(folder, name), ext.lower()
    raise SystemExit(f"no memo file beside {table}")


def memo_text(table, pointer):
    """A memo's text as the rules read it, or None for no memo, "???" when bad."""
    if len(pointer) == 4:
        block = struct.unpack("<I", pointer)[0]
        if block == 0:
            return None
    else:
        digits = pointer.strip(b" \0")
        if not digits:
            return None
        block = int(digits)
    path, ext = memo_file(table)
    data = open(path, "rb").read()
    if ext == ".fpt":
        size = struct.unpack_from(">H", data, 6)[0]
        at = block * size
        if at + 8 > len(data):
            return "???"
        kind, length = struct.unpack_from(">II", data, at)
        if kind != 1:
            return "???"
        text = data[at + 8:at + 8 + length]
    else:
        # dBase IV where its signature is at the block, in blocks of the size
        # at bytes 20-21; any other .dbt is dBase III, in 512-byte blocks.
        at = block * (struct.unpack_from("<H", data, 20)[0] or 512)
        if data[at:at + 4] == b"\xff\xff\x08\x00":
            length = struct.unpack_from("<I", data, at + 4)[0]
            text = data[at + 8:at + length]
        else:
            at = block * 512
            if at >= len(data):
                return "???"
            text = data[at:].split(b"\x1a", 1)[0]
    text = text.split(b"\0", 1)[0][:1 << 20]
    # The copy takes the memo as it is, its line breaks and tabs kept.
    return "".join(oem_char(b) for b in text)


def check(table, copied):
    data = open(table, "rb").read()
    count, header_size, record_size = struct.unpack_from("<IHH", data, 4)
    memo_size = data[32 + 16]
    want = []
    for r in range(count):
        rec = data[header_size + r * record_size:header_size + (r + 1) * record_size]
        text = memo_text(table, rec[1:1 + memo_size])
        want.append("" if text is None else text)
    got = [row[0] if row else "" for row in
           csv.reader(io.StringIO(open(copied, "rb").read().decode("utf-8"), newline=""), dialect="excel-tab")]
    if got != want:
        print(f"{table}: copied {got!r}\n  expected {want!r}", file=sys.stderr)
        return 1
    print(f"{os.path.basename(table)}: {len(got)} memo cells as the memo file holds them")
    return 0


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(__file__))
    if sys.argv[1] == "make":
        make(sys.argv[2])
        sys.exit(0)
    sys.exit(check(sys.argv[2], sys.argv[3]))
