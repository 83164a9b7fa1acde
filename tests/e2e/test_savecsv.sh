#!/usr/bin/env bash
# The rows saved as CSV through the real window: Ctrl+S, a path typed into the
# file dialog, Enter; the file is read back with Python's csv module and must
# hold the field names and each record's fields as shown, in UTF-8 without a
# byte order mark, lines ended by CR LF, and nothing else must be left in the
# folder. Saving over that file again asks first, and Esc keeps it.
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
    # Without a window manager the focus does not come back from a closed dialog by itself.
    xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
    xdotool key ctrl+s
    wait_box # the file dialog
    xdotool windowfocus --sync "$BOX" 2>/dev/null || xdotool windowfocus "$BOX"
    sleep 0.3
    type_checked "$1" # over the name proposed, read back before Enter
    xdotool key Return
    wait_until 100 0.05 dialog_gone || fail "the file dialog did not close"
}
dialog_gone() { ! app_windows | grep -qx "$BOX"; }

save_as "$DATA/out.csv"
wait_until 100 0.1 test -s "$DATA/out.csv" || fail "no CSV file was written"
sleep 0.3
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
case "$(box_text)" in
*out.csv*) ;;
*) fail "no question before replacing out.csv" ;;
esac
close_box Escape
[ "$(cat "$DATA/out.csv")" = old ] || fail "the file was replaced though the answer was no"

no_message
xdotool key Escape
wait_exit
echo "a table of 4 records saved as CSV and read back; the question before replacing a file"
