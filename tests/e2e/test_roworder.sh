#!/usr/bin/env bash
# The rows shown, through the real window: a click on a column's name sorts
# by it (again: the other way), the copy then takes the rows as shown; only
# the rows holding a word, with deleted records hidden, from the menu's keys.
# Usage: test_roworder.sh DBFVIEW
. "$(dirname "$0")/xsession.sh"
BIN=$1
HERE=$(dirname "$0")
export LC_ALL=C.UTF-8
python3 "$HERE/roworder_table.py" make "$E2E_WORK" || fail "could not write the table"
start_x
start_app "$BIN" "$E2E_WORK/t.dbf"

# The middle of the AMOUNT column's name, right of the 12-character NAME column.
AMOUNT_X=$((1 + 12 * 8 + 4 + 1 + 30))

header_click "$AMOUNT_X"
table_copied_is "ascending" "$E2E_WORK/by_amount.txt"
header_click "$AMOUNT_X"
table_copied_is "descending" "$E2E_WORK/by_amount_desc.txt"
header_click "$AMOUNT_X" # back to record order
header_click "$AMOUNT_X" # ascending again

xdotool key ctrl+f
type_checked "ЕНКО"
xdotool key ctrl+shift+f Tab Tab
table_copied_is "filtered" "$E2E_WORK/filtered.txt"
no_message
xdotool key Escape
wait_exit
echo "sorted by a header click both ways, then filtered"
