#!/usr/bin/env bash
# The real program under Xvfb keeps its window's size and place between
# starts, in the user's configuration folder only: a start without a table
# writes nothing, nothing appears beside the table, and a place saved off the
# screen is not used. (Xvfb has no window manager: frames are the windows.)
# Usage: test_restart.sh DBFVIEW SAMPLE_TABLE
. "$(dirname "$0")/xsession.sh"
BIN=$1
TABLE=$E2E_WORK/table/sample.dbf
mkdir -p "$E2E_WORK/table" "$XDG_CONFIG_HOME"
cp "$2" "$TABLE"
CONF=$XDG_CONFIG_HOME/dbfview/dbfview.conf
beside() { ls -la --time-style=full-iso "$E2E_WORK/table" | tail -n +2 | grep -v ' \.\.$'; }
before=$(beside)
start_x

# geometry: "WIDTHxHEIGHT+X+Y" of the program's window.
geometry() {
    local WINDOW X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
geometry_is() { [ "$(geometry)" = "$1" ]; }
# wait_geometry WANTED: the window reaches it within a few seconds.
wait_geometry() { wait_until 100 0.05 geometry_is "$1" || fail "the window is $(geometry), not $1"; }
close_app() {
    xdotool key Escape
    wait_exit
}

# A sanitized build on a busy machine takes a while just to start.
timeout 30 "$BIN" || fail "without an argument the program exited with $?"
[ -z "$(ls -A "$XDG_CONFIG_HOME")" ] || fail "a start without a table wrote $(find "$XDG_CONFIG_HOME" -mindepth 1)"

start_app "$BIN" "$TABLE"
first=$(geometry)
[ ! -e "$CONF" ] || fail "the settings were written before the window closed"
xdotool windowsize --sync "$WID" 903 611 2>/dev/null || xdotool windowsize "$WID" 903 611
xdotool windowmove --sync "$WID" 71 45 2>/dev/null || xdotool windowmove "$WID" 71 45
wait_geometry "903x611+71+45"
[ "$first" != "903x611+71+45" ] || fail "the window started where the test moves it"
close_app
[ -f "$CONF" ] || fail "closing the window saved nothing in $XDG_CONFIG_HOME: $(find "$XDG_CONFIG_HOME")"

start_app "$BIN" "$TABLE"
wait_geometry "903x611+71+45"
close_app

# A place saved on a screen that is gone: the size still comes back, the
# window opens on this screen (1280x900).
sed -i 's/^pos=.*/pos=@Point(4000 -3000)/' "$CONF"
grep -qx 'pos=@Point(4000 -3000)' "$CONF" || fail "the saved place is not where this test looks: $(cat "$CONF")"
start_app "$BIN" "$TABLE"
eval "$(xdotool getwindowgeometry --shell "$WID")"
[ "${WIDTH}x${HEIGHT}" = 903x611 ] || fail "the size kept was ${WIDTH}x${HEIGHT}"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ "$X" -le 1230 ] && [ "$Y" -le 850 ] || fail "the window opened at $X,$Y, off the screen"
close_app

[ "$(beside)" = "$before" ] || fail "the table's folder changed:
before: $before
after:  $(beside)"
echo "e2e restart: passed"
