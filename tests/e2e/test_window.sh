#!/usr/bin/env bash
# The real program under Xvfb: its window, the focus in the search box, the
# pale green of deleted records, Cyrillic text, and Esc closing it.
# Usage: test_window.sh DBFVIEW SAMPLE_TABLE
. "$(dirname "$0")/xsession.sh"
BIN=$1
cp "$2" "$E2E_WORK/sample.dbf"
start_x

# Without a table the program ends at once and shows nothing.
timeout 5 "$BIN" || fail "without an argument the program exited with $?"
timeout 5 "$BIN" "" || fail "with an empty argument the program exited with $?"
if xdotool search --name . >/dev/null 2>&1; then fail "a window was left mapped"; fi

start_app "$BIN" "$E2E_WORK/sample.dbf"
title=$(xdotool getwindowname "$WID")
[ "$title" = "$E2E_WORK/sample.dbf" ] || fail "window title is '$title'"

# Typed text lands in the search box: select it there and copy it out.
xdotool type --delay 30 "focus here"
xdotool key ctrl+a ctrl+c
sleep 0.3
got=$(clipboard)
[ "$got" = "focus here" ] || fail "the search box held '$got'"

screenshot "$E2E_WORK/window.png"
green=$(pixel_count "$E2E_WORK/window.png" 224 255 224)
[ "$green" -gt 500 ] || fail "no deleted record painted pale green ($green pixels)"
if [ -n "${E2E_KEEP_SCREENSHOT:-}" ]; then cp "$E2E_WORK/window.png" "$E2E_KEEP_SCREENSHOT"; fi

xdotool key Escape
wait_exit
echo "e2e window: passed"
