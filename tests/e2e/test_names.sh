#!/usr/bin/env bash
# File names are bytes: tables named in the DOS Cyrillic page, in Windows-1251,
# and with blanks, a double quote and a line break load and refresh ("Win",
# then "OEM" again) to the same cells as the same table under a plain name,
# and the caption shows the name readably.
# Usage: test_names.sh DBFVIEW SAMPLE_TABLE
. "$(dirname "$0")/xsession.sh"
BIN=$1
start_x

# copy_all FILE: the whole grid through the clipboard, from the grid.
copy_all() {
    printf '' | xclip -selection clipboard >/dev/null 2>&1 # never holding the caller's output open
    xdotool key ctrl+Home ctrl+shift+End ctrl+c
    local i
    for i in $(seq 1 50); do
        [ -n "$(clipboard)" ] && break
        sleep 0.1
    done
    timeout 5 xclip -o -selection clipboard -target UTF8_STRING >"$1"
    xdotool key ctrl+Home
}

# views PATH PREFIX: the grid as loaded, after "Win" and after "OEM" again.
views() {
    start_app_any "$BIN" "$1"
    no_message
    xdotool key Tab Tab # the search box, the selected switch, the grid
    copy_all "$2.oem"
    xdotool key shift+Tab Right Tab # "Win", then back to the grid
    copy_all "$2.win"
    xdotool key shift+Tab Left Tab # "OEM" again
    copy_all "$2.oem2"
    TITLE=$(xdotool getwindowname "$WID")
    xdotool key Escape
    wait_exit
}

dir=$E2E_WORK/tables
mkdir -p "$dir"
cp "$2" "$dir/plain.dbf"
views "$dir/plain.dbf" "$E2E_WORK/plain"
[ -s "$E2E_WORK/plain.oem" ] || fail "nothing was copied from the plain table"
cmp -s "$E2E_WORK/plain.oem" "$E2E_WORK/plain.win" && fail "\"Win\" changed nothing in the sample"
cmp -s "$E2E_WORK/plain.oem" "$E2E_WORK/plain.oem2" || fail "\"OEM\" again differs from the load"

names=(
    $'\xae\xe2\xe7\xa5\xe2.dbf'           # "отчет" in the DOS page
    $'\xee\xf2\xf7\xe5\xf2.dbf'           # "отчет" in Windows-1251
    'a table "with quotes".dbf'
    $'two\nlines.dbf'
)
shown=(
    "$dir/отчет.dbf"
    "$dir/отчет.dbf"
    "$dir/a table \"with quotes\".dbf"
    "$dir/two"$'\n'"lines.dbf"
)
for i in "${!names[@]}"; do
    path="$dir/${names[$i]}"
    cp "$dir/plain.dbf" "$path"
    views "$path" "$E2E_WORK/named$i"
    [ "$TITLE" = "${shown[$i]}" ] || fail "name $i: the caption is '$TITLE', expected '${shown[$i]}'"
    for view in oem win oem2; do
        cmp -s "$E2E_WORK/plain.$view" "$E2E_WORK/named$i.$view" || fail "name $i: the $view view differs"
    done
    rm -f "$path"
done
echo "e2e names: passed"
