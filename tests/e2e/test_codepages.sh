#!/usr/bin/env bash
# Each table in its own code page, through the real window: tables in 1251,
# UTF-8 (named by a .cpg), 1252 and 866 open in their pages, and the copy of
# each (Ctrl+A, Ctrl+Shift+C) reads as their text, as does a DOS Cyrillic one
# that says nothing; then that table is read in every page of the list,
# chosen with F4, the arrows and Enter.
# Usage: test_codepages.sh DBFVIEW
. "$(dirname "$0")/xsession.sh"
BIN=$1
HERE=$(dirname "$0")
python3 "$HERE/codepage_tables.py" make "$E2E_WORK" || fail "could not write the tables"
start_x

for t in win1251 utf8cpg win1252 dos866 dos; do
    start_app "$BIN" "$E2E_WORK/$t.dbf"
    xdotool key Tab Tab # from the search box through the switch to the grid
    table_copied_is "$t" "$E2E_WORK/$t.txt"
    no_message
    xdotool key Escape
    wait_exit
done

start_app "$BIN" "$E2E_WORK/dos.dbf"
for i in 0 1 2 3 4 5 6 7 8 9; do
    xdotool key F4
    sleep 0.3
    xdotool key Home
    for _ in $(seq 1 "$i"); do xdotool key Down; done
    xdotool key Return
    sleep 0.3
    table_copied_is "page $i of the list" "$E2E_WORK/every.$i.txt"
done
no_message
xdotool key Escape
wait_exit
echo "5 tables in their pages, and one table in each of 10 pages"
