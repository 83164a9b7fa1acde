#!/usr/bin/env bash
# A table that needs about 250 MB, opened under address-space limits from the
# smallest at which Qt starts to more than enough: every run maps its window,
# says how many records of how many it shows, shows exactly the first ones,
# and ends with status 0 on Esc. A sanitized build reserves address space
# for its shadow memory, so there the same limits go through the setting.
# Usage: test_memory.sh DBFVIEW plain|sanitized
. "$(dirname "$0")/xsession.sh"
BIN=$1
MODE=$2
GEN="$(dirname "$0")/numbered_table.py"
N=1000000
table=$E2E_WORK/numbered.dbf
python3 "$GEN" "$table" "$N"
start_x
APP_WAIT_STEPS=1200 # a sanitized load takes a while

# copy_rows KEYS...: presses the keys in the grid and prints what Ctrl+C copies.
copy_rows() {
    printf '' | xclip -selection clipboard >/dev/null 2>&1 # never holding the caller's output open
    xdotool key "$@" ctrl+c
    local i
    for i in $(seq 1 100); do
        [ -n "$(clipboard)" ] && break
        sleep 0.1
    done
    clipboard
}

# copied_or_box: the copy has answered, or the message box of a load that
# stopped has come.
copied_or_box() { clipboard_is_not "" || [ "$(app_windows | wc -l)" -ge 2 ]; }

progress_up() { xdotool search --all --onlyvisible --pid "$APP_PID" --name "^Чтение таблицы" >/dev/null 2>&1; }

record() { python3 "$GEN" --record "$table" "$1"; }

for mb in 150 200 250 300 400 600; do
    t0=$(date +%s%N)
    if [ "$MODE" = sanitized ]; then
        DBFVIEW_MEMORY_LIMIT="$((mb - 100))M" start_app_any "$BIN" "$table"
    else
        (ulimit -v $((mb * 1024)) && exec "$BIN" "$table") &
        APP_PID=$!
        WID=
        for _ in $(seq 1 1200); do
            WID=$(app_windows | sed -n 1p)
            [ -n "$WID" ] && break
            kill -0 "$APP_PID" 2>/dev/null || fail "$mb MB: the program ended before its window showed"
            sleep 0.05
        done
        [ -n "$WID" ] || fail "$mb MB: no window"
    fi
    mapped_ms=$((($(date +%s%N) - t0) / 1000000))
    focus_window "$WID" any
    xdotool key ctrl+f Tab Tab # through the search box to the grid, wherever the focus was
    # The window is up while the records stream in, and a load cut by the
    # limit says so only once it stops. Ctrl+End waits for the load: then
    # either the box comes, or the last row's first cell is the last record's.
    xdotool key ctrl+End
    load_ended=
    for _ in $(seq 1 6000); do
        if ! kill -0 "$APP_PID" 2>/dev/null; then
            wait "$APP_PID" && status=0 || status=$?
            APP_PID=
            fail "$mb MB: the program ended with status $status while the table loaded"
        fi
        if [ "$(app_windows | wc -l)" -ge 2 ]; then
            load_ended=stopped
            break
        fi
        # No keys while the wait's progress window is up.
        if progress_up; then
            sleep 0.1
            continue
        fi
        # The progress window took the focus, and without a window manager
        # nothing gives it back.
        has_focus "$WID" || xdotool windowfocus "$WID" 2>/dev/null || true
        printf '' | xclip -selection clipboard >/dev/null 2>&1
        xdotool key Home ctrl+c
        # A copy answered late must not meet the next probe's clearing.
        wait_until 100 0.05 copied_or_box || true
        if clipboard_is "$(printf '%07d' "$N")"; then
            load_ended=whole
            break
        fi
    done
    [ -n "$load_ended" ] || fail "$mb MB: the load neither ended nor stopped with a message"
    if [ "$load_ended" = stopped ]; then
        wait_box
        text=$(box_text)
        close_box
        xdotool key ctrl+f Tab Tab # a box come before the keys above took them
        shown=$(sed -nE 's/.*Показано записей: ([0-9]+) из ([0-9]+).*/\1 \2/p' <<<"$text")
        [ -n "$shown" ] || fail "$mb MB: the message does not name the counts: '$text'"
        read -r k of <<<"$shown"
        [ "$of" = "$N" ] || fail "$mb MB: the message counts $of records in all"
        [ "$k" -lt "$N" ] || fail "$mb MB: all records shown, yet a message came"
    else
        k=$N
    fi

    # The first row, and the last shown with the row below it: an exact prefix.
    first=$(copy_rows ctrl+Home shift+Right)
    if [ "$k" -ge 1 ]; then
        [ "$first" = "$(record 1)" ] || fail "$mb MB: row 1 is '${first:0:40}'"
    else
        [ "$first" = $'\t' ] || fail "$mb MB: row 1 holds '${first:0:40}' though no record is shown"
    fi
    if [ "$k" -ge 2 ]; then
        xdotool key shift+Tab shift+Tab # back to the search box
        xdotool type --delay 20 "$(printf '%07d' "$k")"
        xdotool key Return Tab Tab
        last=$(copy_rows shift+Right shift+Down)
        if [ "$k" -lt "$N" ]; then
            want="$(record "$k")"$'\r\n\t'
        else
            want="$(record "$k")"
        fi
        [ "$last" = "$want" ] || fail "$mb MB: rows $k and below are '${last:0:40}…${last: -20}'"
    fi
    xdotool key Escape
    wait_exit
    echo "memory: limit $mb MB ($MODE): $k of $N records shown, window mapped after $mapped_ms ms"
done
echo "e2e memory: passed"
