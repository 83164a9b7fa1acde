#!/usr/bin/env bash
# The rows shown saved through Ctrl+S's dialog as each other type: a name
# typed with its extension (.sqlite, .xlsx, .json, .sql), and a bare name
# under a type chosen in the dialog's list, which gives the name its
# extension. Each file is read back by its own reader (sqlite3, openpyxl,
# json) and must hold the rows as the window shows them, typed; nothing but
# the files is left in the folder.
# Usage: test_saveformats.sh DBFVIEW
. "$(dirname "$0")/xsession.sh"
BIN=$1
DATA=$E2E_WORK/data
mkdir -p "$DATA"
# Debian's own Python, which the package of openpyxl serves.
PY=/usr/bin/python3

# A Windows-1251 table (by its language byte): a name, a number with
# decimals and a date; record 2 deleted.
$PY - "$DATA/t.dbf" <<'EOF' || fail "could not write the table"
import struct, sys
fields = [("NAME", "C", 12, 0), ("QTY", "N", 7, 2), ("BORN", "D", 8, 0)]
rows = [(b" ", "Шевченко", "  12.50", "20240131"), (b"*", "gone", "   1.00", "20000101"),
        (b" ", "Smith, J", "  -3.25", "        ")]
header = struct.pack("<BBBBIHH", 3, 124, 1, 2, len(rows), 32 * (len(fields) + 1) + 1,
                     1 + sum(f[2] for f in fields)) + b"\0" * 17 + bytes([0xC9]) + b"\0\0"
for name, kind, size, dec in fields:
    header += name.encode().ljust(11, b"\0") + kind.encode() + b"\0" * 4 + bytes([size, dec])
    header += b"\0" * 14
body = b"".join(f + n.encode("cp1251").ljust(12) + q.encode() + d.encode() for f, n, q, d in rows)
open(sys.argv[1], "wb").write(header + b"\r" + body + b"\x1a")
EOF

start_x
start_app "$BIN" "$DATA/t.dbf"

dialog_gone() { ! app_windows | grep -qx "$BOX"; }
# save_as PATH [DOWNS]: Ctrl+S once the window is alone again, the path
# typed; with DOWNS, the type list (a Tab from the name) moved down that many
# types first.
save_as() {
    wait_windows 1
    xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
    xdotool key ctrl+s
    wait_box
    focus_window "$BOX"
    type_checked "$1"
    if [ -n "${2:-}" ]; then
        xdotool key Tab
        for _ in $(seq 1 "$2"); do xdotool key Down; done
        xdotool key shift+Tab
    fi
    xdotool key Return
    wait_until 100 0.05 dialog_gone || fail "the file dialog for $1 did not close"
}

save_as "$DATA/out.sqlite"
wait_until 100 0.1 test -s "$DATA/out.sqlite" || fail "no SQLite file was written"
save_as "$DATA/out.xlsx"
wait_until 100 0.1 test -s "$DATA/out.xlsx" || fail "no workbook was written"
save_as "$DATA/out.json"
wait_until 100 0.1 test -s "$DATA/out.json" || fail "no JSON file was written"
# Four down from CSV: JSON; the name gets its extension.
save_as "$DATA/bare" 4
wait_until 100 0.1 test -s "$DATA/bare.json" || fail "the bare name got no .json under JSON"
save_as "$DATA/out.sql"
wait_until 100 0.1 test -s "$DATA/out.sql" || fail "no script was written"
wait_windows 1

$PY - "$DATA" <<'EOF' || fail "a saved file does not hold the rows shown"
import datetime, json, os, sqlite3, sys
d = sys.argv[1]
db = sqlite3.connect(f"{d}/out.sqlite")
cols = [(c[1], c[2]) for c in db.execute('PRAGMA table_info("t")')]
assert [c[0] for c in cols] == ["NAME", "QTY", "BORN"], cols
got = db.execute('SELECT "NAME", "QTY", typeof("QTY"), "BORN" FROM "t" ORDER BY rowid').fetchall()
assert got == [("Шевченко", 12.5, "real", "2024-01-31"), ("gone", 1, "integer", "2000-01-01"),
               ("Smith, J", -3.25, "real", None)], got
import openpyxl
sheet = openpyxl.load_workbook(f"{d}/out.xlsx").active
rows = [tuple(c.value for c in r) for r in sheet.iter_rows()]
assert rows == [("NAME", "QTY", "BORN"), ("Шевченко", 12.5, datetime.datetime(2024, 1, 31)),
                ("gone", 1, datetime.datetime(2000, 1, 1)), ("Smith, J", -3.25, None)], rows
for name in ("out.json", "bare.json"):
    rows = json.load(open(f"{d}/{name}", encoding="utf-8"))
    assert [r["NAME"] for r in rows] == ["Шевченко", "gone", "Smith, J"], rows
    assert rows[0] == {"NAME": "Шевченко", "QTY": 12.5, "BORN": "2024-01-31"}, rows
    assert rows[2] == {"NAME": "Smith, J", "QTY": -3.25, "BORN": None}, rows
sql = open(f"{d}/out.sql", encoding="utf-8").read()
assert 'CREATE TABLE "t"' in sql and "Шевченко\t12.50\t2024-01-31" in sql, sql
left = sorted(os.listdir(d))
assert left == ["bare.json", "out.json", "out.sql", "out.sqlite", "out.xlsx", "t.dbf"], left
EOF
echo "PASS"
