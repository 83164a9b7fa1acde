#!/usr/bin/env bash
# Takes every picture the README shows, from the built program on a private X
# server: the window with a selected block (docs/screenshot.png), the window in
# Ukrainian and in English with its context menu open, where the language
# shows (docs/window-uk.png, docs/window-en.png), and the file dialog of Ctrl+O
# (docs/open-dialog.png).
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build; writes docs/*.png)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BIN=$ROOT/${1:-build}/shell/dbfview
[ -x "$BIN" ] || { echo "screenshots: build the program first ($BIN is missing)" >&2; exit 1; }
. tests/e2e/xsession.sh
unset LANGUAGE LC_ALL LC_MESSAGES
cp samples/sample.dbf "$E2E_WORK/sample.dbf"
start_x

# shot FILE [WINDOW]: the part of the screen that holds the program's
# windows, or WINDOW alone.
shot() {
    local w left=100000 top=100000 right=0 bottom=0 X Y WIDTH HEIGHT SCREEN WINDOW
    for w in ${2:-$(xdotool search --onlyvisible --pid "$APP_PID")}; do
        eval "$(xdotool getwindowgeometry --shell "$w")"
        left=$((X < left ? X : left))
        top=$((Y < top ? Y : top))
        right=$((X + WIDTH > right ? X + WIDTH : right))
        bottom=$((Y + HEIGHT > bottom ? Y + HEIGHT : bottom))
    done
    screenshot "$E2E_WORK/root.png"
    convert "$E2E_WORK/root.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage -strip "$1"
    echo "screenshots: $1"
}

windows_are() { [ "$(app_windows | wc -l)" -eq "$1" ]; }
# settled: the screen stays the same for a moment, so the picture catches the
# window painted, not halfway.
settled() {
    screenshot "$E2E_WORK/a.png"
    sleep 0.2
    screenshot "$E2E_WORK/b.png"
    [ "$(compare -metric AE "$E2E_WORK/a.png" "$E2E_WORK/b.png" null: 2>&1 || true)" = 0 ]
}
settle() { wait_until 25 0.1 settled || echo "screenshots: the screen kept changing; taken as it was" >&2; }

# open_sized LANG W H: the sample in LANG's language, the window W x H.
open_sized() {
    export LANG=$1
    start_app "$BIN" "$E2E_WORK/sample.dbf"
    xdotool windowsize --sync "$WID" "$2" "$3" 2>/dev/null || xdotool windowsize "$WID" "$2" "$3"
    settle
}

# close_app: Esc closes what is open over the window, then the window.
close_app() {
    local i
    for i in 1 2 3 4; do
        kill -0 "$APP_PID" 2>/dev/null || break
        xdotool key Escape
        wait_until 20 0.05 eval '! kill -0 "$APP_PID" 2>/dev/null || [ "$(app_windows | wc -l)" -le 1 ]' || true
        sleep 0.1
    done
    wait_exit
}

# The README's first picture: the program's own language, a block of two
# records selected in the grid, the deleted record below it pale green.
open_sized C.UTF-8 760 420
xdotool mousemove --window "$WID" 120 200 click 1
xdotool key shift+Down shift+Right
settle
shot docs/screenshot.png
close_app

# The window with the menu of a 4-byte column (B4) open, in LANG's language.
window_in() {
    open_sized "$1" 880 420
    xdotool mousemove --window "$WID" 640 110 click 1
    xdotool mousemove --window "$WID" 640 110 click 3
    wait_until 100 0.05 windows_are 2 || fail "the context menu did not open"
    settle
    shot "$2"
    close_app
}
window_in uk_UA.UTF-8 docs/window-uk.png
window_in en_US.UTF-8 docs/window-en.png

# The dialog of Ctrl+O as it first comes up, in the program's own language,
# in a folder of tables named as DOS programs and people name them.
export LANG=C.UTF-8
mkdir "$E2E_WORK/tables"
for name in SALES.DBF CLIENTS.DBF Клієнти.dbf prices.Dbf notes.txt; do
    cp samples/sample.dbf "$E2E_WORK/tables/$name"
done
start_app "$BIN" "$E2E_WORK/tables/SALES.DBF"
xdotool key ctrl+o
wait_until 100 0.05 windows_are 2 || fail "the file dialog did not open"
settle
shot docs/open-dialog.png "$(app_windows | sed -n 2p)"
xdotool key Escape
wait_until 100 0.05 windows_are 1 || fail "the file dialog did not close"
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
close_app
