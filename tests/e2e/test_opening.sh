#!/usr/bin/env bash
# The real program opening other tables and answering its options: Ctrl+O
# opens the file dialog in the table's folder, and a table chosen there opens
# in a second window of a new process while the first keeps its table;
# --choose asks first and Cancel ends with status 0; --help and --version
# print, in the user's language, and end without a display, as does a start
# without a table, while a table without a display ends with a plain line;
# the dialog is centred over the window, and the new window opens beside it;
# a table cut short says so, and a text file says it is no table and shows an
# empty grid; a table named like an option still opens.
# Usage: test_opening.sh DBFVIEW SAMPLE_TABLE VERSION
. "$(dirname "$0")/xsession.sh"
BIN=$(realpath "$1")
VERSION=$3
# The program's own texts unless a case asks for a language.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
OTHER_PIDS=()
trap 'for p in "${OTHER_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done; e2e_cleanup' EXIT

cp "$2" "$E2E_WORK/sample.dbf"
mkdir "$E2E_WORK/other dir"
cp "$2" "$E2E_WORK/other dir/Second.DBF"

# --- Without any display: the options print and end with 0.
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
out=$(nodisplay "$BIN" --version) || fail "--version exited with $?"
[ "$out" = "dbfview $VERSION" ] || fail "--version printed '$out'"
help=$(nodisplay "$BIN" --help) || fail "--help exited with $?"
for word in "dbfview --choose" "--version" "Ctrl+O" "F10" "Ctrl+Shift+F" "Ctrl+S" "Ctrl+I" \
    "F4" "Shift+F3" "man dbfview"; do
    grep -qF -- "$word" <<<"$help" || fail "--help does not mention '$word': $help"
done
# Without a table the program ends at once, display or not; with one it says
# in a line of its own that there is no display, instead of Qt's abort.
nodisplay "$BIN" >"$E2E_WORK/out" 2>"$E2E_WORK/err" ||
    fail "without a table and a display it exited with $?"
[ ! -s "$E2E_WORK/out" ] && [ ! -s "$E2E_WORK/err" ] ||
    fail "without a table it printed: $(cat "$E2E_WORK/out" "$E2E_WORK/err")"
for display in "" ":$((RANDOM % 1000 + 3000))"; do # none, and one nobody serves
    status=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$BIN" "$E2E_WORK/sample.dbf" \
        >"$E2E_WORK/out" 2>"$E2E_WORK/err" || status=$?
    [ "$status" -eq 1 ] || fail "with a table and DISPLAY='$display' it exited with $status"
    [ "$(wc -l <"$E2E_WORK/err")" -eq 1 ] && grep -q "нет связи с дисплеем" "$E2E_WORK/err" ||
        fail "with DISPLAY='$display' it said: $(cat "$E2E_WORK/err")"
    [ ! -s "$E2E_WORK/out" ] || fail "with DISPLAY='$display' it printed $(cat "$E2E_WORK/out")"
done
# What the command line gets without a window: the exit status, the first
# line on standard error ("-" when none) and whether the usage follows it.
# An argument like an option that is neither one nor a file is named above
# the usage, also behind Qt's own options; "--" alone is no table.
mkdir -m 700 "$E2E_WORK/run"
while IFS='|' read -r args want first usage; do
    status=0
    # shellcheck disable=SC2086 # the arguments are words on purpose
    # (a runtime folder of its own, so that Qt's platform has nothing to say of it)
    (cd "$E2E_WORK" && XDG_RUNTIME_DIR=$E2E_WORK/run nodisplay "$BIN" $args >out 2>err) ||
        status=$?
    [ "$status" -eq "$want" ] || fail "'$args' exited with $status: $(cat "$E2E_WORK/err")"
    [ ! -s "$E2E_WORK/out" ] || fail "'$args' printed on standard output: $(cat "$E2E_WORK/out")"
    got=$(head -1 "$E2E_WORK/err")
    [ "${got:--}" = "$first" ] || fail "'$args' said '$got', expected '$first'"
    if [ "$usage" = usage ]; then
        grep -qx "Использование: dbfview ТАБЛИЦА" "$E2E_WORK/err" || fail "'$args' gave no usage"
        ! grep -q "Ctrl+O" "$E2E_WORK/err" || fail "'$args' gave the keys too"
    fi
done <<'EOF'
--bogus|2|dbfview: «--bogus» — не параметр программы, и файла с таким именем нет.|usage
-x|2|dbfview: «-x» — не параметр программы, и файла с таким именем нет.|usage
-|2|dbfview: «-» — не параметр программы, и файла с таким именем нет.|usage
--HELP|2|dbfview: «--HELP» — не параметр программы, и файла с таким именем нет.|usage
--bogus sample.dbf|2|dbfview: «--bogus» — не параметр программы, и файла с таким именем нет.|usage
-platform offscreen --bogus|2|dbfview: «--bogus» — не параметр программы, и файла с таким именем нет.|usage
--|0|-|
sample.dbf|1|dbfview: окно не открыть: нет связи с дисплеем (DISPLAY, WAYLAND_DISPLAY).|
-- --bogus|1|dbfview: окно не открыть: нет связи с дисплеем (DISPLAY, WAYLAND_DISPLAY).|
EOF
got=$({ LANG=en_US.UTF-8 XDG_RUNTIME_DIR=$E2E_WORK/run nodisplay "$BIN" --bogus 2>&1 || true; } | head -1)
[ "$got" = "dbfview: “--bogus” is not an option, and no file has that name." ] ||
    fail "in English --bogus said '$got'"
# The first line of the help in each language, as LANG and LANGUAGE choose it;
# under C a LANGUAGE is not heeded, as gettext does.
while IFS='|' read -r settings first; do
    # shellcheck disable=SC2086 # the settings are words on purpose
    got=$(env $settings "$BIN" --help | head -1)
    [ "$got" = "$first" ] || fail "with $settings the help begins '$got', expected '$first'"
done <<'EOF'
LANG=uk_UA.UTF-8|Використання: dbfview ТАБЛИЦЯ
LANG=en_US.UTF-8|Usage: dbfview TABLE
LANG=ru_RU.UTF-8|Использование: dbfview ТАБЛИЦА
LANG=C|Использование: dbfview ТАБЛИЦА
LANG=C LANGUAGE=uk|Использование: dbfview ТАБЛИЦА
LANG=ru_RU.UTF-8 LANGUAGE=en:ru|Usage: dbfview TABLE
LANG=de_DE.UTF-8|Использование: dbfview ТАБЛИЦА
EOF

start_x

# wait_window PID [NTH]: the NTH (default first) visible window of PID; fails
# when none comes within about 10 s.
wait_window() {
    local i w
    for i in $(seq 1 200); do
        w=$({ xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; } | sort -n | sed -n "${2:-1}p")
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.05
    done
    return 1
}
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }
# geometry WINDOW: "X Y WIDTH HEIGHT" of the window on the screen (there is
# no window manager, so no frame either).
geometry() {
    # shellcheck disable=SC2034 # the eval sets every one of them
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}
# centred_over DIALOG WINDOW: the dialog's middle is the window's, to a pixel.
centred_over() {
    local d w
    read -ra d <<<"$(geometry "$1")"
    read -ra w <<<"$(geometry "$2")"
    local dx=$((2 * d[0] + d[2] - 2 * w[0] - w[2])) dy=$((2 * d[1] + d[3] - 2 * w[1] - w[3]))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
        fail "the dialog at ${d[*]} is not centred over the window at ${w[*]}"
}
# placed_beside NEW OPENER WIDTH HEIGHT: the new window lies 30 pixels right
# and down of its opener, WIDTH by HEIGHT.
placed_beside() {
    local n o
    read -ra n <<<"$(geometry "$1")"
    read -ra o <<<"$(geometry "$2")"
    [ "${n[*]}" = "$((o[0] + 30)) $((o[1] + 30)) $3 $4" ] ||
        fail "the new window is at ${n[*]}, its opener at ${o[*]}"
}
# new_viewer TITLE_PATTERN WHAT: waits for the window of another viewer process
# titled as the pattern says; sets NEW_WID and NEW_PID, and that process is
# ended at exit whatever happens.
window_titled() { xdotool search --onlyvisible --name "$1" 2>/dev/null | sed -n 1p; }
has_window_titled() { [ -n "$(window_titled "$1")" ]; }
new_viewer() {
    wait_until 200 0.05 has_window_titled "$1" || fail "no window of $2 appeared"
    NEW_WID=$(window_titled "$1")
    NEW_PID=$(xdotool getwindowpid "$NEW_WID")
    OTHER_PIDS+=("$NEW_PID")
    [ "$NEW_PID" != "$APP_PID" ] || fail "$2 opened in the same process"
}
# close_new_viewer WHAT: Esc in the new viewer's window ends its process.
new_viewer_gone() { ! kill -0 "$NEW_PID" 2>/dev/null; }
close_new_viewer() {
    focus "$NEW_WID"
    xdotool key Escape
    wait_until 100 0.05 new_viewer_gone || fail "the viewer of $1 did not end on Esc"
}
# type_in_dialog WINDOW TEXT: types TEXT into the dialog's file name box and
# presses Enter once the box holds it; a second Enter when the first only
# closed the list of name completions.
shown() { xdotool getwindowname "$1" >/dev/null 2>&1 && xdotool search --onlyvisible --name . 2>/dev/null | grep -x -- "$1" >/dev/null; }
type_in_dialog() {
    focus_window "$1"
    type_checked "$2"
    xdotool key Return
    local i
    for i in 1 2 3; do
        wait_until 20 0.05 eval "! shown $1" && return 0
        xdotool key Return
    done
    fail "the dialog did not take '$2'"
}

# --- --choose, cancelled: no window, status 0, nothing kept.
(cd "$E2E_WORK/other dir" && exec "$BIN" --choose) &
APP_PID=$!
DIALOG=$(wait_window "$APP_PID") || fail "--choose showed no dialog"
[ "$(xdotool getwindowname "$DIALOG")" = "Открыть таблицу" ] ||
    fail "the dialog of --choose is titled '$(xdotool getwindowname "$DIALOG")'"
focus "$DIALOG"
xdotool key Escape
wait_exit
[ ! -e "$XDG_CONFIG_HOME/dbfview" ] || fail "a cancelled --choose wrote settings"

# --- --choose, a table chosen: it opens in this process.
(cd "$E2E_WORK/other dir" && exec "$BIN" --choose) &
APP_PID=$!
DIALOG=$(wait_window "$APP_PID") || fail "--choose showed no dialog"
type_in_dialog "$DIALOG" "Second.DBF"
titled() { [ "$(xdotool getwindowname "$(wait_window "$APP_PID")" 2>/dev/null)" = "$1" ]; }
wait_until 100 0.1 titled "$E2E_WORK/other dir/Second.DBF" ||
    fail "after --choose the window is titled '$(xdotool getwindowname "$(wait_window "$APP_PID")")'"
WID=$(wait_window "$APP_PID")
focus "$WID"
xdotool key Escape
wait_exit

# --- Ctrl+O in a window: the dialog starts in the table's folder, so a name
# relative to it is found; the table opens in a second process.
start_app "$BIN" "$E2E_WORK/sample.dbf"
xdotool windowmove --sync "$WID" 100 80 2>/dev/null || xdotool windowmove "$WID" 100 80
xdotool key ctrl+o
DIALOG=$(wait_window "$APP_PID" 2) || fail "Ctrl+O showed no dialog"
# Qt ends the title with the window's, which is the table's path.
[ "$(xdotool getwindowname "$DIALOG")" = "Открыть таблицу — $E2E_WORK/sample.dbf" ] ||
    fail "the dialog is titled '$(xdotool getwindowname "$DIALOG")'"
centred_over "$DIALOG" "$WID"
type_in_dialog "$DIALOG" "other dir/Second.DBF"
new_viewer "Second\\.DBF\$" "the chosen table"
# Not on top of the window it came from, but beside it, as large.
read -ra first <<<"$(geometry "$WID")"
placed_beside "$NEW_WID" "$WID" "${first[2]}" "${first[3]}"
[ "$(xdotool getwindowname "$NEW_WID")" = "$E2E_WORK/other dir/Second.DBF" ] ||
    fail "the new window is titled '$(xdotool getwindowname "$NEW_WID")'"
# The first window is still there with its own table, and the dialog has gone.
[ "$(app_windows | wc -l)" -eq 1 ] || fail "the first program shows $(app_windows | wc -l) windows"
[ "$(xdotool getwindowname "$WID")" = "$E2E_WORK/sample.dbf" ] || fail "the first window changed its title"

close_new_viewer "the chosen table"
kill -0 "$APP_PID" 2>/dev/null || fail "the first viewer ended with the second"
focus "$WID"
xdotool key Escape
wait_exit

# --- A name that is not UTF-8 reaches the new viewer as its very bytes: the
# dialog shows "отчет.dbf" in Windows-1251 with its odd bytes replaced, and
# the name as the dialog shows it is what is typed.
mkdir "$E2E_WORK/odd"
cp "$2" "$E2E_WORK/odd/"$'\xee\xf2\xf7\xe5\xf2.dbf'
start_app "$BIN" "$E2E_WORK/sample.dbf"
# Near the screen's bottom right corner (1280 by 900): 30 pixels further
# would run 20 past its edges, so the new window is that much smaller.
read -ra first <<<"$(geometry "$WID")"
xdotool windowmove --sync "$WID" $((1280 - first[2] - 10)) $((900 - first[3] - 10)) 2>/dev/null ||
    xdotool windowmove "$WID" $((1280 - first[2] - 10)) $((900 - first[3] - 10))
xdotool key ctrl+o
DIALOG=$(wait_window "$APP_PID" 2) || fail "Ctrl+O showed no dialog"
type_in_dialog "$DIALOG" "odd/�����.dbf"
new_viewer "/odd/отчет\.dbf\$" "the table named in Windows-1251"
placed_beside "$NEW_WID" "$WID" $((first[2] - 20)) $((first[3] - 20))
# The new viewer was handed the bytes: its table loaded, with no message box
# (an absence, watched for a second).
sleep 1
[ "$(xdotool search --onlyvisible --pid "$NEW_PID" | wc -l)" -eq 1 ] ||
    fail "the viewer of the table named in Windows-1251 shows a message"
close_new_viewer "the table named in Windows-1251"
focus "$WID"
xdotool key Escape
wait_exit

# --- A copy cut short after 8 of its records says so once, with the rows
# the header gives; Ctrl+G past the table says so and leaves the focus.
hs=$(od -An -tu2 -j8 -N2 "$E2E_WORK/sample.dbf" | tr -d ' ')
rs=$(od -An -tu2 -j10 -N2 "$E2E_WORK/sample.dbf" | tr -d ' ')
count=$(od -An -tu4 -j4 -N4 "$E2E_WORK/sample.dbf" | tr -d ' ')
head -c $((hs + 8 * rs)) "$E2E_WORK/sample.dbf" >"$E2E_WORK/cut.dbf"
start_app_any "$BIN" "$E2E_WORK/cut.dbf"
wait_box
text=$(box_text)
[[ "$text" == *"в файле записей только 8 из $count,"* ]] || fail "the cut table said '$text'"
close_box
no_message
xdotool key Tab Tab # the search box, the selected switch, the grid
printf 'none' | xclip -selection clipboard
xdotool key ctrl+c
wait_until 50 0.1 clipboard_is_not none || fail "nothing was copied from the cut table"
before=$(clipboard)
xdotool key ctrl+g
wait_box
focus_window "$BOX"
xdotool type --delay 60 2000000
# The dialog gives way to the message box at once.
asked=$BOX
xdotool key Return
other_box() { [ -n "$(app_boxes | sed -n 2p)" ] && [ "$(app_boxes | sed -n 2p)" != "$asked" ]; }
wait_until 100 0.05 other_box || fail "no message came after Ctrl+G 2000000"
wait_box
text=$(box_text)
[ "$text" = "Записи с номером 2000000 нет. Всего записей в таблице: $count." ] ||
    fail "Ctrl+G 2000000 said '$text'"
close_box
printf 'none' | xclip -selection clipboard
xdotool key ctrl+c
wait_until 50 0.1 clipboard_is_not none || fail "nothing was copied after Ctrl+G"
[ "$(clipboard)" = "$before" ] || fail "after Ctrl+G 2000000 the focused cell holds '$(clipboard)'"
xdotool key Escape
wait_exit

# --- A text file named .dbf says it is no table, and its grid has nothing
# to copy and no record to go to.
printf 'Dear customer,\nthe invoice you asked for is attached.\n' >"$E2E_WORK/letter.dbf"
start_app_any "$BIN" "$E2E_WORK/letter.dbf"
wait_box
text=$(box_text)
[[ "$text" == "Файл не похож на таблицу dBase"* ]] || fail "the text file said '$text'"
close_box
xdotool key Tab Tab
printf 'none' | xclip -selection clipboard
xdotool key ctrl+a ctrl+c
wait_until 50 0.1 clipboard_is "" || fail "the text file's grid copied '$(clipboard)'"
xdotool key ctrl+g
no_message
xdotool key Escape
wait_exit

# --- A table whose name looks like an option is opened as a table, so is
# any name after "--", and Qt's own options still go to Qt. A name after
# "--" that is no file gets the window's message naming it.
cd "$E2E_WORK"
cp sample.dbf ./--help
cp sample.dbf ./-x
cp sample.dbf ./-y.dbf
while IFS='|' read -r args title; do
    # shellcheck disable=SC2086 # the arguments are words on purpose
    "$BIN" $args &
    APP_PID=$!
    WID=$(wait_window "$APP_PID") || fail "'$args' showed no window"
    [ "$(xdotool getwindowname "$WID")" = "$title" ] ||
        fail "'$args' is titled '$(xdotool getwindowname "$WID")'"
    if [ "$args" = "-- --bogus" ]; then
        wait_box
        [[ "$(box_text)" == *"нет файла --bogus"* ]] || fail "'$args' said '$(box_text)'"
        close_box
    else
        no_message
    fi
    focus "$WID"
    xdotool key Escape
    wait_exit
done <<'EOF'
--help|--help
-x|-x
-- -y.dbf|-y.dbf
-- --bogus|--bogus
-style fusion sample.dbf|sample.dbf
-reverse -- -x|-x
EOF
echo "e2e opening: passed"
