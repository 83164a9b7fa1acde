#!/usr/bin/env python3
"""The table of every type exported by export_fixture, read back by the
formats' own readers: the JSON by Python's json, the workbooks by openpyxl,
the CSV by Python's csv.
Usage: readback.py EXPORT_FIXTURE"""
import csv
import datetime
import json
import re
import subprocess
import sys
import tempfile
import unittest
from decimal import Decimal

import openpyxl

FIXTURE = sys.argv.pop(1)
NAMES = ["NAME", "QTY", "CNT", "BIG", "RATIO", "BORN", "OK", "NOTE", "COUNT", "PRICE", "RATE",
         "STAMP", "MAYBE", "BIN"]
JSON_ROWS = [
    ["  007 Прив", Decimal("12.50"), 42, 123456789012, Decimal("-3.250"), "2024-01-31", True,
     "line one\r\nline two", -7, Decimal("1234.5678"), Decimal("1.50"), "2024-01-31T12:34:56", 5,
     "0001ABFF"],
    ['a"b\\c\td', None, None, None, Decimal("1.5"), None, None, "", 0, Decimal("-0.0001"),
     Decimal("-0.25"), None, None, "0A095C00"],
    ["", Decimal("-0.05"), 0, -1, Decimal("1.5e+03"), None, False, "Ёлка", -2147483648,
     Decimal("0.0000"), Decimal("1234567.89"), "2024-01-31T00:00:00", 0, "FFFFFFFF"],
]
# As the window's save writes them: stored numbers without their padding,
# typed values and dates in the one form programs read, NULLs empty.
CSV_ROWS = [
    ["  007 Прив", "12.50", "042", "123456789012", "-3.250", "2024-01-31", "T",
     "line one\r\nline two", "-7", "1234.5678", "1.50", "2024-01-31 12:34:56", "5", "0001ABFF"],
    ['a"b\\c\td', "", "*****", "", "1,5", "", "?", "", "0", "-0.0001", "-0.25", "", "",
     "0A095C00"],
    ["", "-0.05", "0", "-00000000001", "1.5E+03", "", "n", "Ёлка", "-2147483648", "0.0000",
     "1234567.89", "2024-01-31 00:00:00", "0", "FFFFFFFF"],
]
D = datetime.datetime
XLSX_ROWS = [
    ("  007 Прив", 12.5, 42, 123456789012, -3.25, D(2024, 1, 31), True, "line one\nline two", -7,
     1234.5678, 1.5, D(2024, 1, 31, 12, 34, 56), 5, "0001ABFF"),
    ('a"b\\c\td', None, None, None, 1.5, None, None, None, 0, -0.0001, -0.25, None, None,
     "0A095C00"),
    (None, -0.05, 0, -1, 1500, None, False, "Ёлка", -2147483648, 0, 1234567.89,
     D(2024, 1, 31), 0, "FFFFFFFF"),
]


def excel_text(value):
    """A cell's text as a spreadsheet reads it: _xHHHH_ is the character."""
    if not isinstance(value, str):
        return value
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value)


class Readback(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        subprocess.run([FIXTURE, cls.tmp.name], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def path(self, name):
        return f"{self.tmp.name}/{name}"

    def test_csv_holds_the_cells_as_the_windows_save_writes_them(self):
        with open(self.path("every.csv"), "rb") as f:
            raw = f.read()
        self.assertFalse(raw.startswith(b"\xef\xbb\xbf"))
        self.assertTrue(raw.endswith(b"\r\n"))
        with open(self.path("every.csv"), newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        self.assertEqual(rows, [NAMES] + CSV_ROWS)

    def test_json_is_an_array_of_typed_objects(self):
        with open(self.path("every.json"), encoding="utf-8") as f:
            # Decimal keeps the numbers' digits as written.
            rows = json.load(f, parse_float=Decimal)
        self.assertEqual(len(rows), len(JSON_ROWS))
        for got, want in zip(rows, JSON_ROWS):
            self.assertEqual(list(got.keys()), NAMES)
            self.assertEqual(list(got.values()), want)
            for value, expected in zip(got.values(), want):
                self.assertIs(type(value), type(expected), (value, expected))

    def test_workbook_has_typed_cells_under_a_bold_frozen_filtered_header(self):
        book = openpyxl.load_workbook(self.path("every.xlsx"))
        self.assertEqual(book.sheetnames, ["every"])
        sheet = book.active
        rows = [tuple(excel_text(v) for v in row) for row in sheet.iter_rows(values_only=True)]
        self.assertEqual(rows[0], tuple(NAMES))
        self.assertEqual(rows[1:], XLSX_ROWS)
        self.assertTrue(all(cell.font.b for cell in sheet[1]))
        self.assertFalse(sheet["A2"].font.b)
        self.assertEqual(sheet.freeze_panes, "A2")
        self.assertEqual(sheet.auto_filter.ref, "A1:N4")
        self.assertEqual(sheet["F2"].number_format, "yyyy-mm-dd")
        self.assertEqual(sheet["L2"].number_format, "yyyy-mm-dd hh:mm:ss")
        # Text stays text: the leading zeros of "  007" are no number.
        self.assertEqual(sheet["A2"].data_type, "s")
        self.assertEqual(sheet["G2"].data_type, "b")
        # Widths from the fields: NAME's 10 characters, a date's 10.
        self.assertAlmostEqual(sheet.column_dimensions["A"].width, 11, delta=1)
        self.assertAlmostEqual(sheet.column_dimensions["F"].width, 11, delta=1)

    def test_rows_past_a_sheets_last_go_on_in_the_next(self):
        book = openpyxl.load_workbook(self.path("split.xlsx"))
        self.assertEqual(book.sheetnames, ["every", "every (2)", "every (3)"])
        for sheet, want in zip(book.worksheets, XLSX_ROWS):
            rows = [tuple(excel_text(v) for v in r) for r in sheet.iter_rows(values_only=True)]
            self.assertEqual(rows, [tuple(NAMES), want])
            self.assertEqual(sheet.freeze_panes, "A2")


if __name__ == "__main__":
    unittest.main()
