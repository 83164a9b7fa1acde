#!/usr/bin/env bash
# The memo view as a user reaches it: tables of dBase III, dBase IV, FoxPro and
# Visual FoxPro with their memo files; in the memo column, the Menu key, the
# arrows and Enter choose "как текст мемо"; the column copied with the keys
# must hold each memo's text as the memo file has it, and choosing the item
# again gives the block numbers back.
# Usage: test_memo.sh DBFVIEW
. "$(dirname "$0")/xsession.sh"
BIN=$1
HERE=$(dirname "$0")
python3 "$HERE/memo_tables.py" make "$E2E_WORK" || fail "could not write the memo tables"
start_x

# The third item of the context menu, past the search and the copy items.
choose_memo_view() {
    xdotool key ctrl+Home Menu # in the memo column, the first
    wait_until 30 0.1 test "$(app_windows | wc -l)" -ge 2 || fail "$1: the Menu key opened no menu"
    xdotool key Down Down Down Return
    wait_until 30 0.1 test "$(app_windows | wc -l)" -eq 1 || fail "$1: the menu stayed open"
}

for t in d3 d4 fox vfp; do
    start_app "$BIN" "$E2E_WORK/$t.dbf"
    xdotool key Tab Tab # from the search box to the grid
    printf 'none' | xclip -selection clipboard
    xdotool key ctrl+Home ctrl+c
    wait_until 50 0.1 clipboard_is_not none || fail "$t: nothing was copied"
    numbers=$(clipboard)

    choose_memo_view "$t"
    xdotool key ctrl+Home ctrl+shift+End ctrl+c
    wait_until 50 0.1 clipboard_is_not "$numbers" || fail "$t: the memo view changed nothing"
    clipboard >"$E2E_WORK/$t.txt"
    python3 "$HERE/memo_tables.py" check "$E2E_WORK/$t.dbf" "$E2E_WORK/$t.txt" ||
        fail "$t: the copied memo column is not what the memo file holds"

    choose_memo_view "$t"
    xdotool key ctrl+Home ctrl+c
    wait_clipboard "$numbers" || fail "$t: choosing the item again left '$(clipboard)', not the block number"
    no_message
    xdotool key Escape
    wait_exit
done
echo "memo view chosen by keys and copied in 4 tables"
