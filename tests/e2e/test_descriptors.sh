#!/usr/bin/env bash
# The real program under a low open-file limit: it ends with a word on
# standard error and its own status, never by a signal; with room for a
# window the word comes in a box as well; a soft limit under a higher hard
# one is raised, and the table opens as usual.
# Usage: test_descriptors.sh DBFVIEW SAMPLE_TABLE
. "$(dirname "$0")/xsession.sh"
BIN=$1
TABLE=$2
start_x

# limited LIMIT: the program started under `ulimit LIMIT`, its errors kept.
limited() {
    bash -c "ulimit $1; exec \"\$0\" \"\$1\"" "$BIN" "$TABLE" 2>"$E2E_WORK/stderr" &
    APP_PID=$!
}

app_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
# A window of the program has come, or the program has ended.
box_or_end() { app_ended || [ -n "$(app_windows | sed -n 1p)" ]; }

# ends_with_word LIMIT: the start refused as it should be; a box, when one
# comes, says the same and its Enter ends the program.
ends_with_word() {
    limited "$1"
    local shown=
    wait_until 400 0.05 box_or_end || true
    BOX=$(app_windows | sed -n 1p)
    if [ -n "$BOX" ]; then
        shown=yes
        box_text | grep "дескрипторов" >/dev/null || fail "ulimit $1: the box says '$(box_text)'"
        xdotool windowfocus "$BOX" 2>/dev/null || true
        xdotool key Return
    fi
    wait_until 200 0.05 app_ended || fail "ulimit $1: the program did not end"
    local status=0
    wait "$APP_PID" || status=$?
    APP_PID=
    [ "$status" -lt 128 ] || fail "ulimit $1: ended by signal $((status - 128))"
    [ "$status" -eq 71 ] || fail "ulimit $1: status $status, not 71"
    grep -q "слишком мало свободных дескрипторов" "$E2E_WORK/stderr" ||
        fail "ulimit $1: standard error says '$(cat "$E2E_WORK/stderr")'"
    # The word says how many were free: from 8 on there is room for the box.
    local free
    free=$(sed -n 's/.*файлов: \([0-9]*\),.*/\1/p' "$E2E_WORK/stderr" | head -1)
    [ -n "$free" ] || fail "ulimit $1: no count in '$(cat "$E2E_WORK/stderr")'"
    if [ "$free" -ge 8 ] && [ -z "$shown" ]; then fail "ulimit $1: $free free and no box"; fi
    if [ "$free" -lt 8 ] && [ -n "$shown" ]; then fail "ulimit $1: a box with only $free free"; fi
    echo "ulimit $1: $free free, status 71${shown:+, a box}"
}

for limit in 8 9 10 11 12 13 14 16 20; do
    ends_with_word "-n $limit"
done

# A soft limit alone is raised to the hard one: the table is shown.
limited "-H -n 4096; ulimit -S -n 9"
wait_until 400 0.05 box_or_end || true
app_ended && fail "under a soft limit the program ended: $(cat "$E2E_WORK/stderr")"
WID=$(app_windows | sed -n 1p)
[ -n "$WID" ] || fail "under a soft limit no window appeared"
case "$(xdotool getwindowname "$WID")" in
*"$(basename "$TABLE")") ;;
*) fail "under a soft limit the window is '$(xdotool getwindowname "$WID")'" ;;
esac
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
xdotool key Escape
wait_exit
echo "ok"
