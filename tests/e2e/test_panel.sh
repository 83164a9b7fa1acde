#!/usr/bin/env bash
# The real program under Xvfb on a header claiming 2147483646 records: at the
# last row the position label reads 2147483646/2147483646, and the screenshot
# must show all of it clear of the search box, and the "Win" switch's circle
# clear of the "OEM" caption.
# Usage: test_panel.sh DBFVIEW SAMPLE_TABLE [SCREENSHOT_DIR]
. "$(dirname "$0")/xsession.sh"
BIN=$1
SHOTS=${3:-$E2E_WORK}
table=$E2E_WORK/lying.dbf
cp "$2" "$table"
printf '\xfe\xff\xff\x7f' | dd of="$table" bs=1 seek=4 conv=notrunc status=none
start_x
start_app "$BIN" "$table"
# The box saying the file holds fewer records than claimed comes first.
wait_box
close_box

# From the search box through the selected switch to the grid, then its last row.
xdotool key Tab Tab ctrl+End
# A slow build may take a while to move and lay the panel out again.
read_back=
for _ in $(seq 1 25); do
    import -window "$WID" "$SHOTS/panel.png"
    if python3 "$(dirname "$0")/panel_pixels.py" "$SHOTS/panel.png" "2147483646/2147483646" \
        >"$E2E_WORK/panel.out" 2>&1; then
        read_back=1
        break
    fi
    sleep 0.2
done
cat "$E2E_WORK/panel.out"
[ -n "$read_back" ] || fail "the panel does not read as it should"

xdotool key Escape
wait_exit
echo "e2e panel: passed"
