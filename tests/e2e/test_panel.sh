#!/usr/bin/env bash
# The real program under Xvfb on a header claiming 1073741791 records, the most
# that a file of its 2-byte records could hold: at the last row the position
# label reads 1073741791/1073741791, and the screenshot
# must show all of it clear of the search box, and the "Win" switch's circle
# clear of the "OEM" caption; the search box and the switches stand where
# they stood at the first row.
# Usage: test_panel.sh DBFVIEW SAMPLE_TABLE [SCREENSHOT_DIR] (the table is built here, not the sample)
. "$(dirname "$0")/xsession.sh"
BIN=$1
SHOTS=${3:-$E2E_WORK}
table=$E2E_WORK/lying.dbf
# One 1-byte field and three records; the count is taken at its word, as it
# fits in the 2 GiB a file of the format reaches.
python3 - "$table" <<'PY'
import struct, sys
header = struct.pack("<4BiHH20x", 3, 126, 12, 15, 1073741791, 65, 2)
field = b"A".ljust(11, b"\0") + b"C" + bytes(4) + bytes([1, 0]) + bytes(14)
with open(sys.argv[1], "wb") as f:
    f.write(header + field + b"\r" + b" a b c" + b"\x1a")
PY
start_x
start_app "$BIN" "$table"
# The box saying the file holds fewer records than claimed comes first.
wait_box
close_box

# panel_shot LABEL: a screenshot read until the panel shows LABEL as it should
# (a slow build may take a while to move); prints where the controls stand.
panel_shot() {
    local _
    for _ in $(seq 1 25); do
        import -window "$WID" "$SHOTS/panel.png"
        if python3 "$(dirname "$0")/panel_pixels.py" "$SHOTS/panel.png" "$1" \
            >"$E2E_WORK/panel.out" 2>&1; then
            cat "$E2E_WORK/panel.out" >&2
            grep '^placed:' "$E2E_WORK/panel.out"
            return 0
        fi
        sleep 0.2
    done
    cat "$E2E_WORK/panel.out" >&2
    fail "the panel does not read as it should with '$1'"
}

# From the search box through the selected switch to the grid: the first row,
# then the last; the controls right of the label stay where they were.
xdotool key Tab Tab
first=$(panel_shot "1/1073741791")
xdotool key ctrl+End
last=$(panel_shot "1073741791/1073741791")
[ "$first" = "$last" ] || fail "the panel moved while scrolling: '$first', then '$last'"

xdotool key Escape
wait_exit
echo "e2e panel: passed"
