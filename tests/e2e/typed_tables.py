#!/usr/bin/env python3
"""The typed tables of the end-to-end test, written byte by byte, with the
text each must give when every record is copied with its field names.

A Visual FoxPro table with every type it adds (integer, currency, date-time,
double of two decimals, varchar, a nullable field, a varbinary, a memo's binary
block number and the hidden NULL flags), a dBase 7 table (long names, its own
integers, doubles and timestamps) and a dBase II table.
The expected texts come from Python's own dates and decimals, not from the
viewer's rules.

Usage: typed_tables.py make DIR    (writes NAME.dbf and NAME.txt for each table)
"""
import datetime
import decimal
import os
import struct
import sys

SEP = "\r\n"


def grouped(d, places):
    """A decimal as the viewer writes numbers in the C locale: ',' between
    thousands, '.' before a fixed number of decimals."""
    q = decimal.Decimal(d).quantize(decimal.Decimal(1).scaleb(-places), rounding=decimal.ROUND_HALF_EVEN)
    return "{:,.{}f}".format(q, places)


def shortest(x):
    """A double as the viewer writes dBase 7's: the shortest text that reads
    back, grouped as above, fixed point from 1e-5 to 1e16, else "1e-07"."""
    if x == 0:
        return "0"
    if 1e-5 <= abs(x) < 1e16:
        return format(decimal.Decimal(repr(x)).normalize(), ",f")
    return repr(x)


def julian(day):
    return datetime.date.fromordinal(day - 1721425)


def vfp():
    # name, type, size, flags, decimals
    fields = [(b"N", b"I", 4, 0, 0), (b"PRICE", b"Y", 8, 0, 0), (b"WHEN", b"T", 8, 0, 0), (b"RATE", b"B", 8, 0, 2),
              (b"NAME", b"V", 5, 0, 0), (b"NOTE", b"C", 3, 2, 0), (b"D", b"D", 8, 0, 0), (b"BIN", b"Q", 3, 0, 0),
              (b"DOC", b"M", 4, 0, 0), (b"_NullFlags", b"0", 1, 0, 0)]
    noon = datetime.datetime(2000, 1, 1, 12, 0, 0)
    day = noon.date().toordinal() + 1721425
    rows = [
        # N, price (ten-thousandths), (day, ms), rate, varchar bytes, note, date, varbinary, memo block, flags
        (-2**31, 180000, (day, 43200000), 1234.5, "При".encode("cp866") + b"\0\x03", b"abc", b"20240229",
         b"\x00\x1a\x0d", 8, 0x01),
        (2**31 - 1, -5, (0, 0), 0.25, "верх".encode("cp866") + b"!", b"   ", b"        ", b"\xff\x09\x0a", 0,
         0x02),
        (0, -2**63, (day + 1, 86399600), 0.0, b"ab\0\0\x02", b"xyz", b"00000000", b"\x7f\x01\x02", 2**32 - 1,
         0x01),
    ]
    record = bytearray()
    for n, price, (d, ms), rate, name, note, date, binary, block, flags in rows:
        record += b" " + struct.pack("<iqiid", n, price, d, ms, rate) + name + note + date + binary
        record += struct.pack("<I", block) + bytes([flags])
    header_size = 32 + 32 * len(fields) + 1 + 263
    record_size = 1 + sum(f[2] for f in fields)
    out = bytearray(struct.pack("<B3BIHH20x", 0x30, 124, 12, 15, len(rows), header_size, record_size))
    at = 1
    for name, kind, size, flags, decimals in fields:
        out += name.ljust(11, b"\0") + kind + struct.pack("<I", at) + bytes([size, decimals, flags]) + bytes(13)
        at += size
    out += b"\x0D" + b"..\\northwind.dbc".ljust(263, b"\0")
    out += record + b"\x1A"

    def when(d, ms):
        if d == 0:
            return ""
        t = datetime.datetime.combine(julian(d), datetime.time()) + datetime.timedelta(
            seconds=round(ms / 1000))
        return t.strftime("%d.%m.%Y %H:%M:%S")

    text = ["\t".join(f[0].decode() for f in fields[:-1])]
    for n, price, (d, ms), rate, name, note, date, binary, block, flags in rows:
        if flags & 1:
            name = name[:name[-1]]
        name = name.split(b"\0")[0].decode("cp866")
        note = "" if flags & 2 else note.decode()
        cells = [str(n), grouped(decimal.Decimal(price).scaleb(-4), 4), when(d, ms),
                 grouped(rate, 2), name, note, date.decode(), binary.hex().upper(), str(block) if block else ""]
        text.append("\t".join(cells))
    return out, SEP.join(text)


def dbase7():
    def order(x):
        bits = struct.unpack(">Q", struct.pack(">d", x))[0]
        bits = bits ^ 0xFFFFFFFFFFFFFFFF if bits >> 63 else bits | 1 << 63
        return struct.pack(">Q", bits)

    fields = [(b"A_RATHER_LONG_FIELD_NAME_OF_32_B", b"C", 6), (b"COUNT", b"I", 4), (b"PRICE", b"O", 8),
              (b"STAMP", b"@", 8), (b"ID", b"+", 4)]
    stamp = datetime.datetime(2000, 1, 1, 1, 2, 3)
    ms = (stamp.date().toordinal() * 86400 + 3723) * 1000.0
    rows = [(b"first ", -1, -1234.5, ms, 1), (b"second", 2**31 - 1, 0.25, 0.0, 2), (b"third ", 0, 1e-07, 0.0, 3)]
    header_size = 68 + 48 * len(fields) + 1
    record_size = 1 + sum(f[2] for f in fields)
    out = bytearray(struct.pack("<B3BIHH20x", 0x04, 124, 12, 15, len(rows), header_size, record_size))
    out += b"DB437US0".ljust(32, b"\0") + bytes(4)
    for name, kind, size in fields:
        out += name.ljust(32, b"\0") + kind + bytes([size, 0]) + bytes(13)
    out += b"\x0D"
    for name, count, price, when, ident in rows:
        out += b" " + name + struct.pack(">I", (count & 0xFFFFFFFF) ^ 0x80000000) + order(price)
        out += struct.pack(">d", when) + struct.pack(">I", ident ^ 0x80000000)
    out += b"\x1A"
    text = ["\t".join(f[0].decode() for f in fields)]
    for name, count, price, when, ident in rows:
        shown = "" if when == 0 else stamp.strftime("%d.%m.%Y %H:%M:%S")
        text.append("\t".join([name.decode(), str(count), shortest(price), shown, str(ident)]))
    return out, SEP.join(text)


def dbase2():
    fields = [(b"NAME", b"C", 5, 0), (b"QTY", b"N", 3, 0)]
    rows = [b" alpha 12", b"*beta   7"]
    out = bytearray(struct.pack("<BH3BH", 0x02, len(rows), 12, 15, 126, 1 + 5 + 3))
    for name, kind, size, decimals in fields:
        out += name.ljust(11, b"\0") + kind + bytes([size]) + b"\x12\x34" + bytes([decimals])
    out += b"\x0D"
    out = out.ljust(521, b"\0") + b"".join(rows) + b"\x1A"
    text = ["NAME\tQTY", "alpha\t 12", "beta \t  7"]
    return out, SEP.join(text)


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "make":
        sys.exit(__doc__)
    for name, make in [("vfp", vfp), ("d7", dbase7), ("d2", dbase2)]:
        table, text = make()
        with open(os.path.join(sys.argv[2], name + ".dbf"), "wb") as f:
            f.write(table)
        with open(os.path.join(sys.argv[2], name + ".txt"), "w", encoding="utf-8", newline="") as f:
            f.write(text)


if __name__ == "__main__":
    main()
