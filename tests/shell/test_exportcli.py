#!/usr/bin/env python3
"""The export from the command line, run as a user runs it, with no display:
each format written from a byte-built table and read back by its own reader,
standard output, the deleted records, the page, usage errors (2), tables and
outputs that cannot be read or written (1) leaving the target as it was and
no passing file, a full disk (a file size limit, and /dev/full for standard
output), and progress only on a terminal.
Usage: test_exportcli.py DBFVIEW"""
import csv
import datetime
import io
import json
import os
import pty
import resource
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import unittest

import openpyxl

DBFVIEW = os.path.abspath(sys.argv.pop(1))
ENV = {k: v for k, v in os.environ.items()
       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE")}
ENV["LC_ALL"] = "C.UTF-8"  # the program's own (Russian) words


def table(path, rows, language=0x65):
    """A dBase III table of NAME C(10), QTY N(7,2), BORN D, OK L; rows are
    (deleted, name bytes, qty, born, ok)."""
    fields = [("NAME", "C", 10, 0), ("QTY", "N", 7, 2), ("BORN", "D", 8, 0), ("OK", "L", 1, 0)]
    header = struct.pack("<BBBBIHH", 3, 124, 1, 2, len(rows), 32 * (len(fields) + 1) + 1,
                         1 + sum(f[2] for f in fields)) + b"\0" * 17 + bytes([language]) + b"\0\0"
    for name, kind, size, dec in fields:
        header += name.encode().ljust(11, b"\0") + kind.encode() + b"\0" * 4 + bytes([size, dec])
        header += b"\0" * 14
    body = b"".join((b"*" if d else b" ") + n.ljust(10) + q.encode().rjust(7) + b.encode().ljust(8)
                    + o.encode() for d, n, q, b, o in rows)
    with open(path, "wb") as f:
        f.write(header + b"\r" + body + b"\x1a")


ROWS = [(False, "Київ, центр".encode("cp866")[:10], "12.50", "20240131", "T"),
        (True, b"gone", "1.00", "20000101", "F"),
        (False, b'say "hi"', "-0.05", "", "?")]


def run(*args, **kw):
    return subprocess.run([DBFVIEW, *args], env=kw.pop("env", ENV), capture_output=True, **kw)


class ExportCli(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.table = f"{self.dir}/t.dbf"
        table(self.table, ROWS)

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return f"{self.dir}/{name}"

    def export(self, out, *more):
        r = run("--export", out, *more, self.table)
        self.assertEqual(r.returncode, 0, r.stderr.decode())
        self.assertEqual(r.stderr, b"")  # no terminal, no progress
        return r

    def test_each_format_reads_back_the_cells(self):
        name = "Київ, цент"  # ten bytes of the DOS page
        for ext in ("csv", "xlsx", "sqlite", "sql", "json"):
            self.export(self.path(f"o.{ext}"))
        with open(self.path("o.csv"), newline="", encoding="utf-8") as f:
            self.assertEqual(list(csv.reader(f)), [
                ["NAME", "QTY", "BORN", "OK"], [name, "12.50", "2024-01-31", "T"],
                ["gone", "1.00", "2000-01-01", "F"], ['say "hi"', "-0.05", "", "?"]])
        sheet = openpyxl.load_workbook(self.path("o.xlsx")).active
        self.assertEqual([tuple(c.value for c in r) for r in sheet.iter_rows()], [
            ("NAME", "QTY", "BORN", "OK"), (name, 12.5, datetime.datetime(2024, 1, 31), True),
            ("gone", 1, datetime.datetime(2000, 1, 1), False), ('say "hi"', -0.05, None, None)])
        db = sqlite3.connect(self.path("o.sqlite"))
        self.assertEqual(db.execute('SELECT * FROM "t" ORDER BY rowid').fetchall(), [
            (name, 12.5, "2024-01-31", 1), ("gone", 1, "2000-01-01", 0),
            ('say "hi"', -0.05, None, None)])
        with open(self.path("o.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f)[2], {"NAME": 'say "hi"', "QTY": -0.05, "BORN": None,
                                               "OK": None})
        with open(self.path("o.sql"), encoding="utf-8") as f:
            sql = f.read()
        self.assertIn('CREATE TABLE "t"', sql)
        self.assertIn(f"{name}\t12.50\t2024-01-31\tt\n", sql)
        self.assertEqual(sorted(os.listdir(self.dir)),
                         ["o.csv", "o.json", "o.sql", "o.sqlite", "o.xlsx", "t.dbf"])

    def test_standard_output_gets_the_file_whole(self):
        for fmt in ("csv", "json", "sql", "xlsx", "sqlite"):
            self.export(self.path(f"o.{fmt}"))
            r = run("--export", "-", "--format", fmt, self.table)
            self.assertEqual(r.returncode, 0, r.stderr.decode())
            with open(self.path(f"o.{fmt}"), "rb") as f:
                expected = f.read()
            if fmt in ("csv", "json", "sql"):
                self.assertEqual(r.stdout, expected, fmt)
            else:  # a workbook's and a database's bytes carry their time of making
                self.assertEqual(r.stdout[:4], expected[:4], fmt)
                self.assertGreater(len(r.stdout), 1000, fmt)

    def test_deleted_records_kept_skipped_or_marked_and_the_page_chosen(self):
        cases = [((), ["Київ, цент", "gone", 'say "hi"'], None),
                 (("--deleted", "skip"), ["Київ, цент", 'say "hi"'], None),
                 (("--deleted=mark",), ["Київ, цент", "gone", 'say "hi"'], ["", "*", ""]),
                 (("--page", "win 1251", "--deleted", "keep"),
                  ["Київ, цент".encode("cp866")[:10].decode("cp1251"), "gone", 'say "hi"'], None)]
        for more, names, marks in cases:
            r = run("--export", "-", "--format", "csv", *more, self.table)
            self.assertEqual(r.returncode, 0, r.stderr.decode())
            rows = list(csv.reader(io.StringIO(r.stdout.decode("utf-8"), newline="")))
            at = 1 if marks else 0
            self.assertEqual([row[at] for row in rows[1:]], names, more)
            if marks:
                self.assertEqual(rows[0][0], "DELETED")
                self.assertEqual([row[0] for row in rows[1:]], marks)

    def test_usage_errors_end_with_2_and_the_usage(self):
        cases = [("--export",), ("--export", "o.csv"), ("--export", "o.txt", self.table),
                 ("--export", "-", self.table), ("--export", "o.csv", "--format", "xml", self.table),
                 ("--export", "o.csv", "--deleted", "all", self.table),
                 ("--export", "o.csv", "--page", "klingon", self.table),
                 ("--export", "o.csv", "--order", "NAME", self.table),  # no index at all
                 ("--export", "o.csv", self.table, self.table), ("--export", "o.csv", "-q", self.table)]
        for args in cases:
            r = run(*args, cwd=self.dir)
            self.assertEqual(r.returncode, 2, args)
            self.assertIn("dbfview --export ФАЙЛ [ПАРАМЕТРЫ] ТАБЛИЦА", r.stderr.decode(), args)
            self.assertEqual(r.stdout, b"", args)
        self.assertEqual(os.listdir(self.dir), ["t.dbf"])
        r = run("--help")
        self.assertEqual(r.returncode, 0)
        self.assertIn("dbfview --export ФАЙЛ [ПАРАМЕТРЫ] ТАБЛИЦА", r.stdout.decode())

    def test_what_cannot_be_read_or_written_ends_with_1_naming_it(self):
        with open(self.path("junk.dbf"), "wb") as f:
            f.write(b"no table at all")
        os.mkdir(self.path("file-not-folder"))
        os.rmdir(self.path("file-not-folder"))
        with open(self.path("file-not-folder"), "w") as f:
            f.write("x")
        cases = [(self.path("missing.dbf"), self.path("o.csv"), "missing.dbf"),
                 (self.path("junk.dbf"), self.path("o.json"), "junk.dbf"),
                 (self.table, self.path("gone/o.csv"), "gone/o.csv"),
                 (self.table, self.path("file-not-folder/o.xlsx"), "file-not-folder/o.xlsx"),
                 # A folder no one may write into, root included.
                 (self.table, "/proc/o.sqlite", "/proc/o.sqlite"),
                 # The table itself, under another name too, is never written over.
                 (self.table, self.path("hard.csv"), "hard.csv")]
        os.link(self.table, self.path("hard.csv"))
        with open(self.table, "rb") as f:
            before = f.read()
        for source, out, named in cases:
            r = run("--export", out, source)
            self.assertEqual(r.returncode, 1, (source, out))
            self.assertIn(named, r.stderr.decode(), (source, out))
        with open(self.table, "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertEqual(sorted(os.listdir(self.dir)),
                         ["file-not-folder", "hard.csv", "junk.dbf", "t.dbf"])

    def test_a_full_disk_leaves_the_target_as_it_was_and_no_passing_file(self):
        # Long enough to outgrow a limit of 4 KiB on the file size in every format.
        table(self.table, [(False, b"row %d" % i, "%d.25" % i, "20240131", "T")
                           for i in range(3000)])

        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write fails with EFBIG instead
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))

        for ext in ("csv", "xlsx", "sqlite", "sql", "json"):
            out = self.path(f"old.{ext}")
            with open(out, "w") as f:
                f.write("old")
            tmp = self.path("tmp")
            os.mkdir(tmp)
            r = run("--export", out, self.table, preexec_fn=limit, env={**ENV, "TMPDIR": tmp})
            self.assertEqual(r.returncode, 1, ext)
            self.assertIn(f"old.{ext}", r.stderr.decode(), ext)
            with open(out) as f:
                self.assertEqual(f.read(), "old", ext)
            self.assertEqual(sorted(os.listdir(self.dir)), [f"old.{ext}", "t.dbf", "tmp"], ext)
            self.assertEqual(os.listdir(tmp), [], ext)
            os.rmdir(tmp)
            os.remove(out)
        # A workbook whose finished file would fit but whose sheet's rows,
        # which the library keeps in a temporary file first, do not: a
        # failure too, never a short workbook said to be written.
        whole = self.path("whole.xlsx")
        self.export(whole)
        room = 128 * 1024
        self.assertLess(os.path.getsize(whole), room)  # else the case shows nothing
        os.remove(whole)

        def room_for_the_file_alone():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (room, room))

        out = self.path("short.xlsx")
        r = run("--export", out, self.table, preexec_fn=room_for_the_file_alone)
        self.assertEqual(r.returncode, 1, r.stderr.decode())
        self.assertIn("short.xlsx", r.stderr.decode())
        self.assertFalse(os.path.exists(out))
        # Standard output on a full device: said, and its passing folder gone.
        tmp = self.path("tmp")
        os.mkdir(tmp)
        with open("/dev/full", "wb") as full:
            r = subprocess.run([DBFVIEW, "--export", "-", "--format", "json", self.table],
                               env={**ENV, "TMPDIR": tmp}, stdout=full, stderr=subprocess.PIPE)
        self.assertEqual(r.returncode, 1)
        self.assertIn("стандартный вывод", r.stderr.decode())
        self.assertEqual(os.listdir(tmp), [])
        # A reader gone before the end: a failed write too, not a death by SIGPIPE.
        p = subprocess.Popen([DBFVIEW, "--export", "-", "--format", "csv", self.table],
                             env={**ENV, "TMPDIR": tmp}, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
        p.stdout.read(10)
        p.stdout.close()
        self.assertEqual(p.wait(), 1)
        self.assertIn("стандартный вывод", p.stderr.read().decode())
        p.stderr.close()
        self.assertEqual(os.listdir(tmp), [])

    def test_progress_goes_to_a_terminal_only(self):
        master, slave = pty.openpty()
        try:
            r = subprocess.run([DBFVIEW, "--export", self.path("o.csv"), self.table], env=ENV,
                               stdout=subprocess.PIPE, stderr=slave)
            os.close(slave)
            said = b""
            try:
                while chunk := os.read(master, 4096):
                    said += chunk
            except OSError:  # the terminal closed
                pass
        finally:
            os.close(master)
        self.assertEqual(r.returncode, 0)
        self.assertIn("записано 3 из 3", said.decode())
        self.assertEqual(r.stdout, b"")


if __name__ == "__main__":
    unittest.main()
