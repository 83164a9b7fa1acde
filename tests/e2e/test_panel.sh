#!/usr/bin/env bash
# The real program under Xvfb on a header claiming 2147483646 records: at the
# last row the position label reads 2147483646/2147483646, and the screenshot
# must show all of it clear of the search box, and the "Win" switch's circle
# clear of the "OEM" caption; the search box and the switches stand where
# they stood at the first row.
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
first=$(panel_shot "1/2147483646")
xdotool key ctrl+End
last=$(panel_shot "2147483646/2147483646")
[ "$first" = "$last" ] || fail "the panel moved while scrolling: '$first', then '$last'"

xdotool key Escape
wait_exit
echo "e2e panel: passed"
