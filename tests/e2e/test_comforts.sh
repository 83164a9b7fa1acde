#!/usr/bin/env bash
# The real program under Xvfb, driven by the keys that have no menu item: a
# search that finds nothing colours the search box instead of a message,
# Ctrl+F takes the focus to the search box from the grid, Shift+F3 searches
# backwards, Ctrl+G goes to a record, and Ctrl+Shift+C copies with the field
# names, also the whole table after Ctrl+A.
# Usage: test_comforts.sh DBFVIEW SAMPLE_TABLE
. "$(dirname "$0")/xsession.sh"
BIN=$1
cp "$2" "$E2E_WORK/sample.dbf"
start_x
start_app "$BIN" "$E2E_WORK/sample.dbf"

expect_clipboard() { # EXPECTED WHAT
    wait_clipboard "$1" || fail "$2: clipboard held '$(clipboard)', expected '$1'"
}
pale_red_pixels() {
    screenshot "$E2E_WORK/shot.png"
    pixel_count "$E2E_WORK/shot.png" 255 220 220
}

# The search box has the focus at the start.
xdotool type --delay 60 zzz
xdotool key Return
no_message
[ "$(pale_red_pixels)" -gt 100 ] || fail "a search that found nothing left the search box white"

# From the grid, Ctrl+F selects the last text, so typing replaces it.
xdotool key Tab Tab ctrl+f
xdotool type --delay 60 rechnung
xdotool key Return ctrl+a ctrl+c
expect_clipboard "rechnung" "the search box after Ctrl+F and typing"
[ "$(pale_red_pixels)" -eq 0 ] || fail "the search box stayed pale red after a search that found"
xdotool key Tab Tab Home ctrl+c
expect_clipboard "ІВАНЕНКО-ЇЖАКЕВИЧ ҐЛОРІЯ Є. Ю." "the first record with the text"

# Backwards from record 2: on from the last record up.
xdotool key shift+F3 Home ctrl+c
expect_clipboard "Ковальчук Ївга Андріївна      " "Shift+F3 from record 2"
xdotool key shift+F3 Home ctrl+c
expect_clipboard "Савчук Дмитро Іванович        " "Shift+F3 again"

xdotool key shift+Right ctrl+shift+c
expect_clipboard "$(printf 'NAME\tCITY\r\nСавчук Дмитро Іванович        \tКиїв                ')" \
    "Ctrl+Shift+C of two cells"

# Ctrl+G asks for the number in a box titled like the window.
xdotool key ctrl+g
wait_box
case "$(xdotool getwindowname "$BOX")" in
*/sample.dbf) ;;
*) fail "the record number box is titled '$(xdotool getwindowname "$BOX")'" ;;
esac
focus_window "$BOX"
xdotool type --delay 60 40
close_box Return
xdotool key Home ctrl+c
expect_clipboard "Гнатюк Ґлорія Андріївна       " "Ctrl+G 40"

# Ctrl+A and Ctrl+Shift+C: the field names, then every record as Ctrl+C gives it.
printf '' | xclip -selection clipboard >/dev/null 2>&1
xdotool key ctrl+a ctrl+shift+c
for _ in $(seq 1 50); do
    [ -n "$(clipboard)" ] && break
    sleep 0.1
done
timeout 5 xclip -o -selection clipboard -target UTF8_STRING >"$E2E_WORK/all.txt" || fail "nothing copied"
python3 - "$E2E_WORK/all.txt" "$E2E_WORK/records.txt" <<'EOF' || fail "the copy does not begin with the field names"
import sys
text = open(sys.argv[1], encoding="utf-8", newline="").read()
names, _, records = text.partition("\r\n")
if names.split("\t") != "NAME CITY AMOUNT BORN B1 B2 B4 B8 note QTY FLAG ADDR".split():
    sys.exit(f"first line: {names!r}")
open(sys.argv[2], "w", encoding="utf-8", newline="").write(records)
EOF
python3 "$(dirname "$0")/copied_table.py" "$E2E_WORK/sample.dbf" "$E2E_WORK/records.txt" ||
    fail "the records below the names do not read back as the table"

xdotool key F10
wait_exit
echo "e2e comforts: passed"
