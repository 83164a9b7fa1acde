# Sourced by the end-to-end tests: a private X server, the program under test,
# and small helpers to drive and read it. Needs Xvfb, xdotool, xclip, ImageMagick.
set -euo pipefail

E2E_WORK=$(mktemp -d)
# The tests read the program's own texts, so the tester's language must not
# translate them (numbers still follow the tester's locale).
unset LANGUAGE
export LC_MESSAGES=C.UTF-8
# The window's place, kept between starts, goes here and not to the user's settings.
export XDG_CONFIG_HOME=$E2E_WORK/config
XVFB_PID=
APP_PID=

e2e_cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_x: a private X server on a display number of its own choosing. Xvfb
# picks a free one itself (-displayfd) and writes it once it takes clients,
# so tests started side by side never race for the same display.
start_x() {
    local d=
    # -noreset: otherwise the server resets as the last program leaves, and
    # the next one started at once may find no display.
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset 3>"$E2E_WORK/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 500); do
        # read fails until the number is written whole, newline included; the
        # file itself may not be there yet, and saying so is no failure.
        { read -r d <"$E2E_WORK/display"; } 2>/dev/null && break
        d=
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.02
    done
    [ -n "$d" ] || fail "no X server could be started"
    export DISPLAY=":$d"
    xdpyinfo >/dev/null 2>&1 || fail "the X server on $DISPLAY takes no clients"
}

# start_app BINARY TABLE: starts the viewer and waits until its window is mapped.
start_app() {
    "$1" "$2" &
    APP_PID=$!
    WID=$(timeout 20 xdotool search --sync --onlyvisible --name "$(basename "$2")" | head -1) ||
        fail "the window titled $(basename "$2") did not appear"
    # Without a window manager the window must be given the input focus.
    focus_window "$WID" any
}

# focus_window WINDOW [any]: gives the window the input focus and waits until
# the server says it has it, so that the keys sent next go to it; with "any",
# a message box of the program come at once may keep it instead (Qt gives the
# focus back to a box that blocks the window).
has_focus() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }
# No grep -q after a pipe here: quitting at the first match, it kills the
# writer with SIGPIPE if more lines follow, and pipefail takes that as false.
program_has_focus() { has_focus "$1" || app_windows | grep -x -- "$(xdotool getwindowfocus -f 2>/dev/null)" >/dev/null; }
# A dialog mapped a moment ago may refuse the focus (the server says it is not
# viewable yet): the request is made again every half second until it holds.
FOCUS_TRIES=0
focus_held() {
    has_focus "$1" && return 0
    FOCUS_TRIES=$((FOCUS_TRIES + 1))
    [ $((FOCUS_TRIES % 10)) -ne 0 ] || xdotool windowfocus "$1" 2>/dev/null || true
    return 1
}
focus_window() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
    if [ "${2:-}" = any ]; then
        wait_until 400 0.05 program_has_focus "$1" || fail "no window of the program took the input focus in 20 s"
    else
        FOCUS_TRIES=0
        wait_until 400 0.05 focus_held "$1" || {
            # Which windows were up, and which held the focus, say more than the id.
            local w
            for w in $(app_windows); do echo "window $w: $(xdotool getwindowname "$w" 2>/dev/null)" >&2; done
            echo "focus on $(xdotool getwindowfocus -f 2>/dev/null)" >&2
            fail "the window $1 did not take the input focus in 20 s"
        }
    fi
}

# app_windows: the visible windows of the program, oldest first (the main
# window is shown before any message box), leaving out the progress window
# of a long load.
app_windows() {
    local w name
    for w in $({ xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null || true; } | sort -n); do
        # A window that is gone by now (the progress window as the load ends)
        # has no name to read; it is no window of the program any more.
        name=$(xdotool getwindowname "$w" 2>/dev/null) || continue
        case "$name" in
        "Чтение таблицы"*) ;;
        *) echo "$w" ;;
        esac
    done
}

# start_app_any BINARY PATH: like start_app, for any file name: the window is
# found by its process, not its title.
start_app_any() {
    "$1" "$2" &
    APP_PID=$!
    local i
    WID=
    for i in $(seq 1 "${APP_WAIT_STEPS:-400}"); do
        WID=$(app_windows | sed -n 1p)
        [ -n "$WID" ] && break
        sleep 0.05
    done
    [ -n "$WID" ] || fail "no window of the program appeared in $((${APP_WAIT_STEPS:-400} / 20)) s"
    focus_window "$WID" any
}

# wait_windows N: waits until the program shows N windows (a list or menu
# popped up is one); fails after 20 s.
windows_are() { [ "$(app_windows | wc -l)" -eq "$1" ]; }
wait_windows() { wait_until 400 0.05 windows_are "$1" || fail "the program did not come to $1 windows in 20 s"; }

# app_boxes: app_windows without the lists, menus and tips popped up. Those
# are the windows no window manager would frame (override-redirect), and a
# message box or dialog never is one. The file dialog's list of completions,
# for one, stays up after the dialog closes until the dialog is destroyed,
# and the box that follows is not shown before that.
framed() { [[ "$(xwininfo -id "$1" 2>/dev/null)" == *"Override Redirect State: no"* ]]; }
app_boxes() {
    local w
    for w in $(app_windows); do
        if framed "$w"; then echo "$w"; fi
    done
}

# wait_box: BOX becomes the program's message box (or dialog); fails when
# none comes within 20 s.
wait_box() {
    local i
    BOX=
    for i in $(seq 1 400); do
        BOX=$(app_boxes | sed -n 2p)
        [ -n "$BOX" ] && return 0
        sleep 0.05
    done
    fail "no message box appeared in 20 s"
}

# box_text: the text of the message box BOX (Ctrl+C in it copies it).
box_text() {
    focus_window "$BOX"
    printf '' | xclip -selection clipboard >/dev/null 2>&1 # never holding the caller's output open
    local i
    for i in $(seq 1 100); do
        xdotool key ctrl+c
        sleep 0.1
        [ -n "$(clipboard)" ] && break
    done
    clipboard
}

# close_box [KEY]: Esc (or KEY) closes the message box; the main window has
# the focus again.
close_box() {
    focus_window "$BOX"
    xdotool key "${1:-Escape}"
    local i
    for i in $(seq 1 400); do
        [ "$(app_windows | wc -l)" -le 1 ] && break
        sleep 0.05
    done
    [ "$(app_windows | wc -l)" -le 1 ] || fail "the message box did not close in 20 s"
    focus_window "$WID" any
}

# no_message: no message box comes within a second. An absence has no moment
# to wait for, so this alone watches for a while.
no_message() {
    sleep 1
    [ "$(app_windows | wc -l)" -le 1 ] || fail "a message box came up"
}

# wait_exit: the program must end by itself with status 0 within 20 s.
wait_exit() {
    local i
    for i in $(seq 1 400); do
        if ! kill -0 "$APP_PID" 2>/dev/null; then
            wait "$APP_PID" && { APP_PID=; return 0; }
            fail "the program exited with status $?"
        fi
        sleep 0.05
    done
    fail "the program did not exit in 20 s"
}

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# wait_until TRIES PAUSE COMMAND...: true as soon as COMMAND succeeds, false
# when it still fails after TRIES tries PAUSE seconds apart.
wait_until() {
    local tries=$1 pause=$2 i
    shift 2
    for i in $(seq 1 "$tries"); do
        "$@" && return 0
        sleep "$pause"
    done
    return 1
}

# wait_clipboard TEXT: true once the clipboard holds TEXT, false after about 5 s
# (a slow build, e.g. under the sanitizers, may take a while to answer a key).
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
clipboard_is_not() { [ "$(clipboard)" != "$1" ]; }
wait_clipboard() { wait_until 50 0.1 clipboard_is "$1"; }

# type_checked TEXT: types TEXT into the focused line edit and reads it back
# with a copy. xdotool types a letter missing from the keyboard map by mapping
# a spare key for a moment, and a slow program can read that key after the map
# changed back; so retry a few times.
type_checked() {
    local i
    for i in 1 2 3 4 5; do
        xdotool key ctrl+a BackSpace
        xdotool type --delay 60 "$1"
        xdotool key ctrl+a ctrl+c
        wait_clipboard "$1" && return 0
    done
    fail "could not type '$1' into the search box"
}

# table_copied_is WHAT EXPECTED_FILE: the whole table copied from the grid
# under its field names (Ctrl+A, Ctrl+Shift+C) reads as the file's text.
table_copied_is() {
    printf 'none' | xclip -selection clipboard
    xdotool key ctrl+a ctrl+shift+c
    wait_until 50 0.1 clipboard_is_not none || fail "$1: nothing was copied"
    clipboard >"$E2E_WORK/copied"
    if ! cmp -s "$E2E_WORK/copied" "$2"; then
        diff <(tr '\t' '|' <"$2") <(tr '\t' '|' <"$E2E_WORK/copied") >&2 || true
        fail "$1: the copied table is not the text expected"
    fi
}

# header_click X: a click on the grid's header row of window $WID at X pixels
# from its left, below the panel (23 design pixels for a 13-pixel font at
# 120 dpi, scaled with the font; the grid's 20-pixel rows do not scale), then
# the focus taken through the search box to the grid. The clicks alternate
# between two heights 10 pixels apart in the row, so that two in a row are
# never one double click, with no pause between them.
HEADER_CLICKS=0
header_click() {
    local dpi panel
    dpi=$(xdpyinfo | sed -n 's/.*resolution: *\([0-9]*\)x.*/\1/p' | head -1)
    panel=$(python3 -c "print(round(23 * max(1, round(13 * $dpi / 120)) / 13))")
    xdotool mousemove --window "$WID" "$1" $((panel + 1 + (HEADER_CLICKS % 2 ? 15 : 5))) click 1
    HEADER_CLICKS=$((HEADER_CLICKS + 1))
    xdotool key ctrl+f Tab Tab
}

screenshot() { import -window root "$1"; }

# pixel_count IMAGE R G B: how many pixels have exactly that colour.
pixel_count() {
    convert "$1" -fill black +opaque "rgb($2,$3,$4)" -fill white -opaque "rgb($2,$3,$4)" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
