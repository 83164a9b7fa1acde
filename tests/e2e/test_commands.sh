#!/usr/bin/env bash
# The real program under Xvfb, driven from the keyboard and the mouse: search
# with Enter, copy a cell and a block, a number view from the context menu,
# and the switch to the stored bytes.
# Usage: test_commands.sh DBFVIEW SAMPLE_TABLE [SCREENSHOT_DIR]
. "$(dirname "$0")/xsession.sh"
BIN=$1
cp "$2" "$E2E_WORK/sample.dbf"
SHOTS=${3:-$E2E_WORK}
start_x
start_app "$BIN" "$E2E_WORK/sample.dbf"
xdotool windowsize --sync "$WID" 1100 700 || xdotool windowsize "$WID" 1100 700

expect_clipboard() { # EXPECTED WHAT
    wait_clipboard "$1" || fail "$2: clipboard held '$(clipboard)', expected '$1'"
}
scale_px() { awk -v v="$1" -v f="$(xdpyinfo | awk '/resolution/ { split($2, a, "x"); print a[2]; exit }')" \
    'BEGIN { px = int(13 * f / 120 + 0.5); printf "%d\n", int(v * px / 13 + 0.5) }'; }

# The whole table, pasted as a spreadsheet reads it: a row a record, a cell a
# field, even where a raw binary field holds a tab. Nothing was copied before.
xdotool key Tab Tab ctrl+Home ctrl+shift+End ctrl+c
for _ in $(seq 1 50); do
    [ -n "$(clipboard)" ] && break
    sleep 0.1
done
timeout 5 xclip -o -selection clipboard -target UTF8_STRING >"$E2E_WORK/table.txt" || fail "nothing copied"
python3 "$(dirname "$0")/copied_table.py" "$E2E_WORK/sample.dbf" "$E2E_WORK/table.txt" ||
    fail "the copied table does not read back as its records"
xdotool key ctrl+Home
xdotool mousemove --window "$WID" "$(scale_px 150)" "$(scale_px 11)" click 1 # back to the search box

# Search twice with Enter, then Tab to the grid and copy the cell found.
type_checked "харків"
xdotool key Return Return Tab Tab ctrl+c
expect_clipboard "Харків              " "second match"

# Shift and the arrows select a block: two columns of two rows.
xdotool key shift+Right shift+Down ctrl+c
expect_clipboard "$(printf 'Харків              \t  1697692.60\r\nБіла Церква         \t   136661.41')" "block"

# The 4-byte column B4 (index 6) as a number, from the menu the Menu key
# opens at the focused cell (a right click would focus the cell under it).
xdotool key ctrl+Home Right Right Right Right Right Right
xdotool key Menu
wait_windows 2 # the menu
screenshot "$SHOTS/menu.png"
xdotool key Down Down Down Return
wait_windows 1
xdotool key ctrl+c
expect_clipboard "-1" "first record's B4 as a number"

# Right-aligned: in the cell below, the ink lies in the right half of the
# column, which has widened to its widest number.
screenshot "$E2E_WORK/numbers.png"
top=$(($(scale_px 23) + 1 + 2 * 21))
left=$((1 + 245 + 165 + 101 + 69 + 13 + 21))
python3 "$(dirname "$0")/number_cell.py" "$E2E_WORK/numbers.png" "$left" "$top" ||
    fail "the number is not drawn at the right of its cell"

# "Win" shows the stored bytes: the OEM name of the first record read as Windows-1251.
xdotool key ctrl+Home ctrl+c
expect_clipboard "Ґудзь Ївга Євгенівна          " "OEM text"
xdotool mousemove --window "$WID" "$(scale_px 356)" "$(scale_px 11)" click 1
xdotool key Tab ctrl+c # the click took the focus to the switch
# Ґудзь stored as F2 E3 A4 A7 EC reads тг¤§м in Windows-1251.
for _ in $(seq 1 50); do
    case "$(clipboard)" in "тг¤§м "*) break ;; esac
    sleep 0.1
done
case "$(clipboard)" in
"тг¤§м "*) ;;
*) fail "after Win the first name reads '$(clipboard)'" ;;
esac


xdotool key F10
wait_exit
echo "e2e commands: passed"
