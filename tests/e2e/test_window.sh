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
wait_clipboard "focus here" || fail "the search box held '$(clipboard)'"

screenshot "$E2E_WORK/window.png"
green=$(pixel_count "$E2E_WORK/window.png" 224 255 224)
[ "$green" -gt 500 ] || fail "no deleted record painted pale green ($green pixels)"
if [ -n "${E2E_KEEP_SCREENSHOT:-}" ]; then cp "$E2E_WORK/window.png" "$E2E_KEEP_SCREENSHOT"; fi

xdotool key Escape
wait_exit

# Files that are no table, or lie: each still opens a window titled with its
# path, at once, and closes with Esc. Those that cannot be read at all say why
# in a message box once the window is there, and so do a table cut short and
# a count no file could hold, or a negative one.
bad=$E2E_WORK/bad
mkdir -p "$bad/adir"
mkfifo "$bad/fifo"
head -c 300 "$E2E_WORK/sample.dbf" >"$bad/truncated.dbf"
head -c 10 "$E2E_WORK/sample.dbf" >"$bad/ten-bytes.dbf"
head -c 1024 "$E2E_WORK/sample.dbf" >"$bad/claims-2147483647.dbf"
printf '\xff\xff\xff\x7f' | dd of="$bad/claims-2147483647.dbf" bs=1 seek=4 conv=notrunc status=none
head -c 1024 "$E2E_WORK/sample.dbf" >"$bad/count-minus-5.dbf"
printf '\xfb\xff\xff\xff' | dd of="$bad/count-minus-5.dbf" bs=1 seek=4 conv=notrunc status=none
declare -A why=(
    [missing.dbf]="нет файла $bad/missing.dbf"
    [adir]="это папка"
    [fifo]="это не обычный файл"
    [ten-bytes.dbf]="в файле всего 10 байт"
    [truncated.dbf]="файл обрывается в её заголовке"
    [claims-2147483647.dbf]="указано 2147483647, а по размеру файла в нём 3 записей"
    [count-minus-5.dbf]="указано -5, а по размеру файла в нём 3 записей"
)
for name in missing.dbf adir fifo ten-bytes.dbf truncated.dbf claims-2147483647.dbf count-minus-5.dbf; do
    start_app_any "$BIN" "$bad/$name"
    title=$(xdotool getwindowname "$WID")
    [ "$title" = "$bad/$name" ] || fail "$name: window title is '$title'"
    if [ -n "${why[$name]:-}" ]; then
        wait_box
        [ "$(xdotool getwindowname "$BOX")" = "$bad/$name" ] ||
            fail "$name: the message box is captioned '$(xdotool getwindowname "$BOX")'"
        text=$(box_text)
        [[ "$text" == *"${why[$name]}"* ]] || fail "$name: the message said '$text'"
        close_box
    else
        no_message
    fi
    rss=$(awk '/VmHWM/ { print $2 }' "/proc/$APP_PID/status")
    [ "$rss" -lt 100000 ] || fail "$name: peak memory $rss kB"
    xdotool key Escape
    wait_exit
done
[ -p "$bad/fifo" ] && [ ! -e "$bad/missing.dbf" ] || fail "a bad file was changed or created"
echo "e2e window: passed"
