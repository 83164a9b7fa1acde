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

# The middle of the AMOUNT column's name: past the panel and the 12-character
# NAME column, whatever the screen's scale.
header_click() {
    # The panel is 23 design pixels for a 13-pixel font at 120 dpi; the
    # grid's rows and columns do not scale.
    local dpi scale panel name_width
    dpi=$(xdpyinfo | sed -n 's/.*resolution: *\([0-9]*\)x.*/\1/p' | head -1)
    scale=$(python3 -c "print(max(1, round(13 * $dpi / 120)) / 13)")
    panel=$(python3 -c "print(round(23 * $scale))")
    name_width=$((12 * 8 + 4))
    xdotool mousemove --window "$WID" $((1 + name_width + 1 + 30)) $((panel + 1 + 10)) click 1
    # Not a wait for the program: two clicks sooner than the double-click
    # interval would be one double click.
    sleep 0.5
    xdotool key ctrl+f Tab Tab # through the search box to the grid, wherever the focus was
}

header_click
table_copied_is "ascending" "$E2E_WORK/by_amount.txt"
header_click
table_copied_is "descending" "$E2E_WORK/by_amount_desc.txt"
header_click # back to record order
header_click # ascending again

xdotool key ctrl+f
type_checked "ЕНКО"
xdotool key ctrl+shift+f Tab Tab
table_copied_is "filtered" "$E2E_WORK/filtered.txt"
no_message
xdotool key Escape
wait_exit
echo "sorted by a header click both ways, then filtered"
