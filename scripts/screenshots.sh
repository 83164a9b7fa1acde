#!/usr/bin/env bash
# Takes the README's pictures of the window in Ukrainian and in English (its
# context menu open, where the language shows) and of the file dialog of
# Ctrl+O, from the built program on a private X server.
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

# The window with the menu of a 4-byte column (B4) open, in LANG's language.
window_in() {
    export LANG=$1
    start_app "$BIN" "$E2E_WORK/sample.dbf"
    xdotool windowsize --sync "$WID" 880 420 2>/dev/null || xdotool windowsize "$WID" 880 420
    sleep 0.3
    xdotool mousemove --window "$WID" 640 110 click 1
    sleep 0.2
    xdotool mousemove --window "$WID" 640 110 click 3
    sleep 0.5
    shot "$2"
    xdotool key Escape
    sleep 0.2
    xdotool key Escape
    wait_exit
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
sleep 1
shot docs/open-dialog.png "$(app_windows | sed -n 2p)"
xdotool key Escape
sleep 0.3
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
xdotool key Escape
wait_exit
