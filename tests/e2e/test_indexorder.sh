#!/usr/bin/env bash
# A table opened in its index's order from the command line: the copy takes
# the rows in the key order, a header click sorts within it, Ctrl+K goes to a
# key's first record; an unknown tag is a usage error naming the tags there are.
# Usage: test_indexorder.sh DBFVIEW
. "$(dirname "$0")/xsession.sh"
BIN=$1
HERE=$(dirname "$0")
export LC_ALL=C.UTF-8
python3 "$HERE/index_table.py" make "$E2E_WORK" || fail "could not write the table"

# The usage error needs no display: status 2, the tags on standard error.
set +e
"$BIN" --order NOSUCH "$E2E_WORK/t.dbf" >"$E2E_WORK/out" 2>"$E2E_WORK/err"
status=$?
set -e
[ "$status" -eq 2 ] || fail "an unknown tag ended with status $status, not 2"
[ ! -s "$E2E_WORK/out" ] || fail "an unknown tag wrote to standard output"
grep -q "NOSUCH" "$E2E_WORK/err" && grep -q "теги: T\." "$E2E_WORK/err" ||
    fail "the usage error does not name the tag and the tags there are: $(cat "$E2E_WORK/err")"
set +e
"$BIN" --order >/dev/null 2>"$E2E_WORK/err"
status=$?
set -e
[ "$status" -eq 2 ] || fail "--order alone ended with status $status, not 2"

start_x
# The tag by the file's base name, in another letter case.
"$BIN" --order t "$E2E_WORK/t.dbf" &
APP_PID=$!
WID=$(timeout 20 xdotool search --sync --onlyvisible --name "t.dbf" | head -1) ||
    fail "the window did not appear"
focus_window "$WID" any
xdotool key ctrl+f Tab Tab # to the grid
table_copied_is "in the index's order" "$E2E_WORK/by_name.txt"

# A click on the name of N, right of the 10-character NAME column.
click_n() { header_click $((1 + 10 * 8 + 4 + 1 + 15)); }
# It sorts the index's rows, equal ones in the index's order; a third click
# is the index's order again.
click_n
table_copied_is "sorted by N within the index" "$E2E_WORK/by_name_then_n.txt"
click_n
click_n
table_copied_is "the index's order again" "$E2E_WORK/by_name.txt"

# Ctrl+K: the first record whose key starts with the text typed.
xdotool key Home ctrl+Home ctrl+k
wait_box
focus_window "$BOX"
xdotool type --delay 60 "Iv"
xdotool key Return
wait_windows 1
focus_window "$WID" any
xdotool key ctrl+f Tab Tab
printf 'none' | xclip -selection clipboard
xdotool key ctrl+c
wait_until 50 0.1 clipboard_is_not none || fail "nothing was copied after Ctrl+K"
[ "$(clipboard | sed 's/ *$//')" = "Ivanenko" ] || fail "Ctrl+K went to '$(clipboard)', not Ivanenko"

# A key no record has: said so.
xdotool key ctrl+k
wait_box
focus_window "$BOX"
xdotool type --delay 60 "Zz"
xdotool key Return
wait_until 100 0.05 windows_are 2 || fail "no word came for a key no record has"
wait_box
box_text | grep -q "не начинается с «Zz»" || fail "the box does not say no key starts so: $(box_text)"
close_box
xdotool key Escape
wait_exit
echo "opened in an index's order, sorted within it, a key found and one not"
