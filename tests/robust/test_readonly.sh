#!/usr/bin/env bash
# The real program under Xvfb, run through every command that rereads the table
# (search, Win and OEM by mouse and by keyboard, a number view, copy, close),
# leaves the table's bytes, size and modification time as they were and opens
# it only read-only: every open of it is traced, and none may ask for writing.
# Usage: test_readonly.sh DBFVIEW SAMPLE_TABLE
. "$(dirname "$0")/../e2e/xsession.sh"
BIN=$1
TABLE=$E2E_WORK/table/sample.dbf
mkdir -p "$E2E_WORK/table"
cp "$2" "$TABLE"
# An older modification time than the copy's, so that any write would move it.
touch -d '2001-02-03 04:05:06.123456789' "$TABLE"

fingerprint() {
    sha256sum "$TABLE" | cut -d' ' -f1
    stat -c '%s %Y %y %i' "$TABLE"
    # The table's directory, "." included: a file made or removed beside it shows.
    ls -la --time-style=full-iso "$E2E_WORK/table" | tail -n +2 | grep -v ' \.\.$'
}
before=$(fingerprint)

# The program runs under strace; LeakSanitizer cannot work under ptrace, so a
# sanitized build checks leaks in its other tests only.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cat >"$E2E_WORK/traced" <<WRAP
#!/bin/sh
exec strace -f -qq -s 4096 -o "$E2E_WORK/trace" \
    -e trace=open,openat,openat2,creat,truncate,ftruncate,rename,renameat,renameat2,unlink,unlinkat,utimensat,chmod,fchmodat \
    "$BIN" "\$@"
WRAP
chmod +x "$E2E_WORK/traced"

start_x
start_app "$E2E_WORK/traced" "$TABLE"
xdotool windowsize --sync "$WID" 1100 700 || xdotool windowsize "$WID" 1100 700
scale_px() { awk -v v="$1" -v f="$(xdpyinfo | awk '/resolution/ { split($2, a, "x"); print a[2]; exit }')" \
    'BEGIN { px = int(13 * f / 120 + 0.5); printf "%d\n", int(v * px / 13 + 0.5) }'; }
# The program is strace's child, and its windows are found by its own id.
PROGRAM_PID=$(pgrep -P "$APP_PID" | head -1)
[ -n "$PROGRAM_PID" ] || fail "the traced program's process was not found"
program_windows_are() { [ "$(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | wc -l)" -eq "$1" ]; }
# Traced, the program is slow to answer: 20 s for each copy.
expect_clipboard() { # EXPECTED WHAT
    wait_until 200 0.1 clipboard_is "$1" || fail "$2: clipboard held '$(clipboard)', expected '$1'"
}
# The table's opens so far; each load or refresh opens it once.
opens() { grep -c "open[a-z0-9]*(.*\"$TABLE\"" "$E2E_WORK/trace" || true; }
opens_above() { [ "$(opens)" -gt "$1" ]; }
# reread WHAT: the table has been opened once more since the last reread.
reread() {
    wait_until 200 0.1 opens_above "$n_opens" || fail "$1 did not reread the table in 20 s"
    n_opens=$(opens)
}

# Search (type + Enter), then copy the cell found. ASCII only: xdotool types
# other letters through a keymap change the slower traced program can miss.
xdotool type --delay 30 "1697692"
xdotool key Return Tab Tab ctrl+c
expect_clipboard "  1697692.60" "search"

# Win, then OEM, with the mouse: two refreshes.
n_opens=$(opens)
xdotool mousemove --window "$WID" "$(scale_px 358)" "$(scale_px 11)" click 1
reread "Win"
xdotool mousemove --window "$WID" "$(scale_px 302)" "$(scale_px 11)" click 1
reread "OEM"
# Then with the keyboard: the focus is on OEM, the arrows move the choice.
xdotool key Right
reread "Win by the keyboard"
xdotool key Left
reread "OEM by the keyboard"
n_switch=$(opens)
[ "$n_switch" -ge 5 ] || fail "the load and four switches opened the table $n_switch times"

# Into the grid, column B4, and show it as a number from the menu.
xdotool mousemove --window "$WID" 300 200 click 1
xdotool key ctrl+Home Right Right Right Right Right Right
xdotool key Menu # at the focused cell; a right click would focus the cell under it
wait_until 400 0.05 program_windows_are 2 || fail "the menu did not open in 20 s"
xdotool key Down Down Down Return
wait_until 400 0.05 program_windows_are 1 || fail "the menu did not close in 20 s"
xdotool key ctrl+c
expect_clipboard "-1" "first record's B4 as a number"
[ "$(opens)" -gt "$n_switch" ] || fail "the number view did not reread the table"

xdotool key Escape
wait_exit

after=$(fingerprint)
[ "$before" = "$after" ] || fail "the table changed:
before: $before
after:  $after"

# Every traced call naming the table is an open for reading only.
grep -F "\"$TABLE\"" "$E2E_WORK/trace" >"$E2E_WORK/table-calls" || fail "no traced call named the table"
while IFS= read -r line; do
    case "$line" in
    *open*"\"$TABLE\", O_RDONLY"*) ;;
    *) fail "a call on the table other than a read-only open: $line" ;;
    esac
    case "$line" in
    *O_WRONLY* | *O_RDWR* | *O_CREAT* | *O_TRUNC* | *O_APPEND*) fail "the table was opened for writing: $line" ;;
    esac
done <"$E2E_WORK/table-calls"
echo "robust readonly: passed ($(wc -l <"$E2E_WORK/table-calls") read-only opens, table unchanged)"
