#!/usr/bin/env python3
"""Tables in other code pages for the end-to-end test, and what the copy of
each must give (field names, then the records, tab-separated, CR LF between
lines), with the text decoded by Python's own codecs.

Usage: codepage_tables.py make DIR    (NAME.dbf and NAME.txt for each table,
                                        every.TYPED.txt: the DOS Cyrillic table
                                        read in the page TYPED into the list
                                        finds, and pages.txt: those TYPED)
"""
import os
import struct
import sys

SEP = "\r\n"
FIELDS = [("NAME", 30), ("CITY", 20)]
UKRAINIAN = [("Іваненко Петро", "Київ"), ("Шевченко Тарас", "Львів"),
             ("Ґудзь Євгенія", "Харків"), ("Петренко Ірина", "Одеса"),
             ("Бондаренко Олег", "Дніпро"), ("Коваленко Марія", "Полтава")]
RUSSIAN = [("Иванов Пётр", "Москва"), ("Сидорова Анна", "Казань"),
           ("Кузнецов Олег", "Самара"), ("Попова Елена", "Омск"),
           ("Смирнов Илья", "Пермь"), ("Васильев Юрий", "Тула")]
WESTERN = [("Hélène Dupré", "Besançon"), ("Jürgen Müller", "Köln"),
           ("José Núñez", "Málaga"), ("baix penedès", "Vilafranca")]
CHINESE = [("北京市海淀区", "北京"), ("上海浦东新区", "上海"), ("广州天河区", "广州")]
# Pages chosen by typing into the list: what is typed, and Python's codec.
PAGES = [("1125", "cp1125"), ("866", "cp866"), ("437", "cp437"), ("850", "cp850"),
         ("852", "cp852"), ("1251", "cp1251"), ("1250", "cp1250"), ("1252", "cp1252"),
         ("koi8-u", "koi8_u"), ("utf", "utf-8"), ("1253", "cp1253"), ("koi8r", "koi8_r"),
         ("737", "cp737"), ("8859-5", "iso8859_5"), ("1257", "cp1257")]


def decoded(raw, codec):
    if codec == "utf-8":
        # A byte UTF-8 cannot read becomes U+FFFD on its own, as the viewer shows it.
        text = raw.decode(codec, errors="surrogateescape")
        return "".join("\ufffd" if "\udc80" <= c <= "\udcff" else c for c in text)
    if codec in ("gbk", "gb18030", "big5", "cp932", "euc_jp", "cp949"):
        # Whole text of whole characters only: the tables hold no broken ones.
        return raw.decode(codec)
    # A byte a page leaves undefined reads as the character of its number.
    out = []
    for b in raw:
        try:
            out.append(bytes([b]).decode(codec))
        except UnicodeDecodeError:
            out.append(chr(b))
    return "".join(out)


def table(rows, codec, language):
    records = []
    for row in rows:
        rec = b" "
        for (_, size), value in zip(FIELDS, row):
            rec += value.encode(codec)[:size].ljust(size, b" ")
        records.append(rec)
    header = struct.pack("<BBBBIHH", 3, 126, 12, 15, len(records), 32 * (len(FIELDS) + 1) + 1,
                         1 + sum(s for _, s in FIELDS))
    header += b"\0" * 17 + bytes([language]) + b"\0\0"
    for name, size in FIELDS:
        header += name.encode().ljust(11, b"\0") + b"C" + b"\0" * 4 + bytes([size, 0]) + b"\0" * 14
    data = header + b"\r" + b"".join(records) + b"\x1a"
    return data, records


def copied(records, codec):
    lines = ["\t".join(name for name, _ in FIELDS)]
    for rec in records:
        cells, at = [], 1
        for _, size in FIELDS:
            cells.append(decoded(rec[at:at + size], codec))
            at += size
        lines.append("\t".join(cells))
    return SEP.join(lines)


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "make":
        sys.exit(__doc__)
    out = sys.argv[2]
    tables = {
        "win1251": (UKRAINIAN, "cp1251", 0xC9, None),
        "utf8cpg": (UKRAINIAN, "utf-8", 0, "UTF-8"),
        "win1252": (WESTERN, "cp1252", 0x03, None),
        "dos866": (RUSSIAN, "cp866", 0x65, None),
        "dos": (UKRAINIAN, "cp1125", 0, None),
        "gbk": (CHINESE, "gbk", 0x4D, None),
    }
    for name, (rows, codec, language, cpg) in tables.items():
        data, records = table(rows, codec, language)
        with open(os.path.join(out, name + ".dbf"), "wb") as f:
            f.write(data)
        if cpg:
            with open(os.path.join(out, name + ".cpg"), "w") as f:
                f.write(cpg + "\r\n")
        with open(os.path.join(out, name + ".txt"), "w", encoding="utf-8", newline="") as f:
            f.write(copied(records, codec))
    _, records = table(UKRAINIAN, "cp1125", 0)
    for typed, codec in PAGES:
        with open(os.path.join(out, "every.%s.txt" % typed), "w", encoding="utf-8",
                  newline="") as f:
            f.write(copied(records, codec))
    with open(os.path.join(out, "pages.txt"), "w") as f:
        f.write(" ".join(typed for typed, _ in PAGES) + "\n")


if __name__ == "__main__":
    main()
