#!/usr/bin/env python3
"""Rewrites a generated table's text in another code page, for the benchmark
of the code pages: the same records, the character fields' DOS Cyrillic text
re-encoded (cut to the field at a character's end), the language byte set.

Usage: recode_table.py IN.dbf OUT.dbf CODEC LANGUAGE_BYTE [CPG_TEXT]
  CODEC: a Python codec (utf-8, cp1251, ...), or "same" to keep the bytes
  and set only the language byte. CPG_TEXT, if given, is written to OUT's .cpg.
  A codec that has no Cyrillic letters gets the letters of its own script in
  their places first (Greek for cp1253 and cp737, Chinese ideographs for gbk,
  big5 and cp932), so that the text is as much the page's as the original's.
"""
import os
import struct
import sys


# Each Cyrillic letter (А..я, and the Ukrainian ones) to one of the script's.
CYRILLIC = [chr(c) for c in range(0x410, 0x450)] + list("ЄєІіЇїҐґЁё")
GREEK = [chr(c) for c in range(0x391, 0x3AA) if c != 0x3A2] + [chr(c) for c in range(0x3B1, 0x3CA)]
IDEOGRAPHS = "的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下自之年过发后作里"
SCRIPT = {
    "cp1253": {ord(c): GREEK[i % len(GREEK)] for i, c in enumerate(CYRILLIC)},
    "cp737": {ord(c): GREEK[i % len(GREEK)] for i, c in enumerate(CYRILLIC)},
    "gbk": {ord(c): IDEOGRAPHS[i % len(IDEOGRAPHS)] for i, c in enumerate(CYRILLIC)},
    "big5": {ord(c): IDEOGRAPHS[i % len(IDEOGRAPHS)] for i, c in enumerate(CYRILLIC)},
    "cp932": {ord(c): IDEOGRAPHS[i % len(IDEOGRAPHS)] for i, c in enumerate(CYRILLIC)},
}


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    src, dst, codec, language = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4], 0)
    with open(src, "rb") as f:
        data = bytearray(f.read())
    count, header, size = struct.unpack_from("<IHH", data, 4)
    fields, at = [], 1
    for d in range(32, header - 1, 32):
        if data[d] == 0x0D:
            break
        kind, width = chr(data[d + 11]), data[d + 16]
        if kind == "C":
            fields.append((at, width))
        at += width
    data[29] = language
    if codec != "same":
        for r in range(count):
            base = header + r * size
            for offset, width in fields:
                raw = bytes(data[base + offset:base + offset + width])
                chars = raw.decode("cp1125").translate(SCRIPT.get(codec, {}))
                text = chars.encode(codec, errors="replace")
                while len(text) > width:
                    chars = chars[:-1]
                    text = chars.encode(codec, errors="replace")
                data[base + offset:base + offset + width] = text.ljust(width, b" ")
    with open(dst, "wb") as f:
        f.write(data)
    if len(sys.argv) == 6:
        with open(os.path.splitext(dst)[0] + ".cpg", "w") as f:
            f.write(sys.argv[5] + "\r\n")


if __name__ == "__main__":
    main()
