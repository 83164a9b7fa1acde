#!/usr/bin/env bash
# Tables as their makers wrote them, through the real window: a Visual FoxPro
# table with every type it adds and NULLs, a dBase 7 table and a dBase II one;
# every record copied with the field names (Ctrl+A, Ctrl+Shift+C) must read
# as the values the bytes hold.
# Usage: test_typed.sh DBFVIEW
. "$(dirname "$0")/xsession.sh"
BIN=$1
HERE=$(dirname "$0")
export LC_ALL=C.UTF-8 # the number separators the expected texts use
python3 "$HERE/typed_tables.py" make "$E2E_WORK" || fail "could not write the typed tables"
start_x

for t in vfp d7 d2; do
    start_app "$BIN" "$E2E_WORK/$t.dbf"
    xdotool key Tab Tab # from the search box to the grid
    table_copied_is "$t" "$E2E_WORK/$t.txt"
    no_message
    xdotool key Escape
    wait_exit
done
echo "typed values copied from 3 tables"
