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

clipboard_is_not() { [ "$(clipboard)" != "$1" ]; }
for t in vfp d7 d2; do
    start_app "$BIN" "$E2E_WORK/$t.dbf"
    xdotool key Tab Tab # from the search box to the grid
    printf 'none' | xclip -selection clipboard
    xdotool key ctrl+a ctrl+shift+c
    wait_until 50 0.1 clipboard_is_not none || fail "$t: nothing was copied"
    clipboard >"$E2E_WORK/$t.copied"
    if ! cmp -s "$E2E_WORK/$t.copied" "$E2E_WORK/$t.txt"; then
        diff <(tr '\t' '|' <"$E2E_WORK/$t.txt") <(tr '\t' '|' <"$E2E_WORK/$t.copied") >&2 || true
        fail "$t: the copied records are not the stored values"
    fi
    no_message
    xdotool key Escape
    wait_exit
done
echo "typed values copied from 3 tables"
