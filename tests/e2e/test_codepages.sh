#!/usr/bin/env bash
# Each table in its own code page, through the real window: tables in 1251,
# UTF-8 (named by a .cpg), 1252 and 866 open in their pages, and the copy of
# each (Ctrl+A, Ctrl+Shift+C) reads as their text, as do a DOS Cyrillic one
# that says nothing and a GBK one; then that DOS table is read in pages of
# every script, each found by typing its number or name into the open list
# (F4, the text, Enter).
# Usage: test_codepages.sh DBFVIEW
. "$(dirname "$0")/xsession.sh"
BIN=$1
HERE=$(dirname "$0")
python3 "$HERE/codepage_tables.py" make "$E2E_WORK" || fail "could not write the tables"
start_x

for t in win1251 utf8cpg win1252 dos866 dos; do
    start_app "$BIN" "$E2E_WORK/$t.dbf"
    # From the search box through the switch to the grid; a page without a
    # DOS and Windows pair has the switches off, out of the way.
    if [ "$t" = utf8cpg ]; then xdotool key Tab; else xdotool key Tab Tab; fi
    table_copied_is "$t" "$E2E_WORK/$t.txt"
    no_message
    xdotool key Escape
    wait_exit
done

# A Chinese table read as GBK, its characters whole.
start_app "$BIN" "$E2E_WORK/gbk.dbf"
xdotool key F4
wait_windows 2 # the list open
xdotool type --delay 40 gbk
xdotool key Return
wait_windows 1
table_copied_is "gbk" "$E2E_WORK/gbk.txt"
no_message
xdotool key Escape
wait_exit

# Each page found by typing its number or name into the open list.
start_app "$BIN" "$E2E_WORK/dos.dbf"
read -r -a pages <"$E2E_WORK/pages.txt"
for typed in "${pages[@]}"; do
    xdotool key F4
    wait_windows 2 # the list open
    xdotool type --delay 40 "$typed"
    xdotool key Return
    wait_windows 1
    table_copied_is "the page \"$typed\" finds" "$E2E_WORK/every.$typed.txt"
done
no_message
xdotool key Escape
wait_exit
echo "6 tables in their pages, and one table in each of ${#pages[@]} pages found by typing"
