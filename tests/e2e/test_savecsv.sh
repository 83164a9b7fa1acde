#!/usr/bin/env bash
# The rows saved as CSV through the real window: Ctrl+S, a path typed into the
# file dialog, Enter; the file is read back with Python's csv module and must
# hold the field names and each record's fields as shown, in UTF-8 without a
# byte order mark, lines ended by CR LF, and nothing else must be left in the
# folder. Saving over that file again asks first, and Esc keeps it. Under a
# Ukrainian locale a table of numbers and dates is saved with the deletion
# marks' column ticked in the dialog: numbers and dates in machine form, the
# grid keeping the locale's separators.
# Usage: test_savecsv.sh DBFVIEW
. "$(dirname "$0")/xsession.sh"
BIN=$1
DATA=$E2E_WORK/data
mkdir -p "$DATA"

# A Windows-1251 table (by its language byte) with commas, quotes, a line
# break inside a field and blanks at the ends; expected.json holds its rows
# as they are to read back.
python3 - "$DATA" "$E2E_WORK/expected.json" <<'EOF' || fail "could not write the table"
import json, struct, sys
fields = [("NAME", 24), ("CITY", 16), ("NOTE", 12)]
rows = [("Иванов, Пётр", "Москва", "a \"b\" c"),
        ("Шевченко Тарас", "  Київ", "one\r\ntwo"),
        ("", "", ""),
        ("Smith", "London,UK", "\"")]
records = b""
for row in rows:
    records += b" " + b"".join(v.encode("cp1251").ljust(n, b" ") for (_, n), v in zip(fields, row))
header = struct.pack("<BBBBIHH", 3, 126, 12, 15, len(rows), 32 * (len(fields) + 1) + 1,
                     1 + sum(n for _, n in fields)) + b"\0" * 17 + bytes([0xC9]) + b"\0\0"
for name, n in fields:
    header += name.encode().ljust(11, b"\0") + b"C" + b"\0" * 4 + bytes([n, 0]) + b"\0" * 14
open(sys.argv[1] + "/t.dbf", "wb").write(header + b"\r" + records + b"\x1a")
expected = [[name for name, _ in fields]] + [[v.rstrip(" ") for v in row] for row in rows]
json.dump(expected, open(sys.argv[2], "w"))
EOF

start_x
start_app "$BIN" "$DATA/t.dbf"

# save_as PATH: Ctrl+S, the path typed into the file dialog, Enter.
save_as() {
    # The last save renames its file before its progress window goes: taken
    # for the file dialog, that window would be waited on for the focus.
    wait_windows 1
    # Without a window manager the focus does not come back from a closed dialog by itself.
    xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
    xdotool key ctrl+s
    wait_box # the file dialog
    focus_window "$BOX"
    type_checked "$1" # over the name proposed, read back before Enter
    xdotool key Return
    wait_until 100 0.05 dialog_gone || fail "the file dialog did not close"
}
# grep reads to the end: with -q it would quit at the dialog, the lister die
# of SIGPIPE on the completions' list after it, and the dialog look gone.
dialog_gone() { ! app_windows | grep -x -- "$BOX" >/dev/null; }

save_as "$DATA/out.csv"
# Written under a passing name and renamed once whole: there, it is all there.
wait_until 100 0.1 test -s "$DATA/out.csv" || fail "no CSV file was written"
python3 - "$DATA/out.csv" "$E2E_WORK/expected.json" <<'EOF' || fail "the CSV file is not the table"
import csv, json, sys
raw = open(sys.argv[1], "rb").read()
expected = json.load(open(sys.argv[2]))
problems = []
if raw.startswith(b"\xef\xbb\xbf"):
    problems.append("a byte order mark nobody asked for")
bare = raw.replace(b"\r\n", b"")
if not raw.endswith(b"\r\n") or b"\n" in bare or b"\r" in bare:
    problems.append("lines not ended by CR LF")
got = list(csv.reader(open(sys.argv[1], encoding="utf-8", newline="")))
if got != expected:
    problems.append(f"read back {got!r}\n  instead of {expected!r}")
for p in problems:
    print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
left=$(cd "$DATA" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./out.csv ./t.dbf " ] || fail "the folder holds more than the table and its CSV: $left"

# Over an existing file: the question, answered with Esc, keeps it.
printf 'old' >"$DATA/out.csv"
save_as "$DATA/out.csv"
wait_box
asked=$(box_text)
[ "$asked" = "Файл $DATA/out.csv уже есть. Заменить его?" ] ||
    fail "no question before replacing out.csv, but '$asked'"
close_box Escape
[ "$(cat "$DATA/out.csv")" = old ] || fail "the file was replaced though the answer was no"

no_message
xdotool key Escape
wait_exit

# Visual FoxPro: N(6), N(10,4), currency, a D field, a date-time and text; the
# second record deleted, the third with a day the calendar lacks.
python3 - "$DATA/v.dbf" <<'EOF' || fail "could not write the table of values"
import struct, sys
fields = [("ID", "N", 6, 0), ("AMOUNT", "N", 10, 4), ("PRICE", "Y", 8, 4), ("D", "D", 8, 0),
          ("WHEN", "T", 8, 0), ("NAME", "C", 6, 0)]
def le(v, n): return v.to_bytes(n, "little", signed=True)
noon = le(2451545, 4) + le(43200000, 4)
rows = [(b" ", b"    18", b"   12.1235", le(12345678, 8), b"20240229", noon, b"Smith "),
        (b"*", b"    -3", b"          ", le(-5, 8), b"        ", bytes(8), b"a,b   "),
        (b" ", b"  1500", b" 1500.0000", le(15000000, 8), b"20230229", bytes(8), b"      ")]
header = struct.pack("<BBBBIHH", 0x30, 124, 1, 2, len(rows), 32 * (len(fields) + 1) + 1 + 263,
                     1 + sum(f[2] for f in fields)) + b"\0" * 20
for name, kind, size, decimals in fields:
    header += name.encode().ljust(11, b"\0") + kind.encode() + b"\0" * 4 + bytes([size, decimals])
    header += b"\0" * 14
header += b"\r" + b"\0" * 263
open(sys.argv[1], "wb").write(header + b"".join(b"".join(r) for r in rows) + b"\x1a")
EOF
# Bash itself need not know the locale; the program takes it from the variables.
{
    unset LC_ALL
    export LC_NUMERIC=uk_UA.UTF-8
} 2>/dev/null
start_app "$BIN" "$DATA/v.dbf"
xdotool key ctrl+s
wait_box # the file dialog
focus_window "$BOX"
type_checked "$DATA/v.csv"
# From the name past the type, Save, Cancel and the byte order mark to the marks' box.
xdotool key Tab Tab Tab Tab Tab space Return
wait_until 100 0.05 dialog_gone || fail "the file dialog of the values did not close"
wait_until 100 0.1 test -s "$DATA/v.csv" || fail "no CSV file of the values was written"
printf 'DELETED,ID,AMOUNT,PRICE,D,WHEN,NAME\r\n%s\r\n%s\r\n%s\r\n' \
    ',18,12.1235,1234.5678,2024-02-29,2000-01-01 12:00:00,Smith' \
    '*,-3,,-0.0005,,,"a,b"' \
    ',1500,1500.0000,1500.0000,20230229,,' >"$E2E_WORK/v.expected"
cmp -s "$DATA/v.csv" "$E2E_WORK/v.expected" || {
    diff "$E2E_WORK/v.expected" "$DATA/v.csv" >&2 || true
    fail "the values' CSV is not in machine form"
}
# The grid still shows the first price as the locale writes it.
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
printf 'none' | xclip -selection clipboard
xdotool key Tab Tab ctrl+Home Right Right ctrl+c
wait_until 50 0.1 clipboard_is_not none || fail "the price was not copied"
[ "$(clipboard)" = "1$(printf '\u00a0')234,5678" ] || fail "the grid shows the price as $(clipboard)"
no_message
xdotool key Escape
wait_exit
echo "a table of 4 records saved as CSV and read back; the question before replacing a file;" \
    "numbers and dates under a Ukrainian locale saved in machine form with the deletion marks"
