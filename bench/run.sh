#!/usr/bin/env bash
# Benchmarks of the viewer's parts, each set beside another reader of the same
# files and printed as one table. Usage: bench/run.sh [SECTION...]
# (all sections when none is named). Settings come from the environment:
#   BUILD_DIR (build-bench)  WITH_GUI (ON)  RUNS (5)  RECORDS (1000000)
#   WORD (a word that is in no record, for the search)
#   BASE_DIR (a Release build of another commit, for the stream section's
#   "before" figures: its shell/dbfview is started by turns with ours)
#   PAUSE (5: seconds between the stream section's starts made as a user
#   makes them; 0 leaves those out)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build-bench}
WITH_GUI=${WITH_GUI:-ON}
WORD=${WORD:-QQQZZZ}
RUNS=${RUNS:-5}
RECORDS=${RECORDS:-1000000}
PAUSE=${PAUSE:-5}
OUT=bench/out
TABLE=$OUT/table-$RECORDS.dbf
SMALL=$OUT/table-1000.dbf
SECTIONS_ALL=(reader window startup lying huge memo vfp pages order pagechoice stream)

say() { printf '== %s\n' "$*" >&2; }
die() { printf 'run.sh: %s\n' "$*" >&2; exit 1; }

# --- peers -------------------------------------------------------------------
# Each peer program and the Debian package that provides it.
declare -A PEER_PACKAGE=([dbview]=dbview [ogr2ogr]=gdal-bin [pgdbf]=pgdbf [Xvfb]=xvfb [xdotool]=xdotool)

install_peers() {
    local missing=() prog
    for prog in "${!PEER_PACKAGE[@]}"; do
        command -v "$prog" >/dev/null || missing+=("${PEER_PACKAGE[$prog]}")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    say "installing ${missing[*]}"
    "${sudo[@]}" apt-get update
    "${sudo[@]}" apt-get install -y "${missing[@]}"
}

# --- build and data ----------------------------------------------------------
build() {
    say "building into $BUILD_DIR (Release, GUI $WITH_GUI)"
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DDBFVIEW_WITH_GUI="$WITH_GUI" >/dev/null
    local targets=(dbfgen bench_reader bench_pagechoice)
    [[ $WITH_GUI == ON ]] && targets+=(bench_window bench_roworder dbfview) # startup runs the program
    cmake --build "$BUILD_DIR" --target "${targets[@]}"
    DBFGEN=$BUILD_DIR/bench/dbfgen
    BENCH_READER=$BUILD_DIR/bench/bench_reader
    BENCH_PAGECHOICE=$BUILD_DIR/bench/bench_pagechoice
    BENCH_WINDOW=$BUILD_DIR/bench/bench_window
    BENCH_ROWORDER=$BUILD_DIR/bench/bench_roworder
}

generate() {
    mkdir -p "$OUT"
    [[ -s $TABLE ]] || { say "generating $TABLE"; "$DBFGEN" "$TABLE" --records "$RECORDS"; }
    [[ -s $SMALL ]] || "$DBFGEN" "$SMALL" --records 1000
}

# The peer must read our tables as ordinary dBase III files: it must list at
# least one line per live record (raw bytes may add line breaks, never remove).
check_peer_reads() {
    local t live lines
    for t in samples/sample.dbf "$SMALL"; do
        [[ -s $t ]] || die "$t is missing (regenerate it with dbfgen)"
        live=$("$BENCH_READER" "$t" --runs 1 |
            sed -E 's/^reader: ([0-9]+) records, [0-9]+ fields, ([0-9]+) deleted.*/\1 \2/' |
            awk '{ print $1 - $2 }')
        lines=$(dbview -b -t "$t" | wc -l)
        ((lines >= live && live > 0)) || die "dbview lists $lines lines of $t, $live live records"
        say "dbview reads $t: $lines lines for $live live records"
    done
}

# --- timing ------------------------------------------------------------------
now_ns() { date +%s%N; }

# Best and median in ms of a list of ms values on stdin.
best_median() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.1f %.1f\n", v[1], m }'
}

# Runs two commands RUNS times each, alternating, so that a slow spell of the
# machine falls on both; prints "best median" of each, one line per command.
time_pair() {
    local a=$1 b=$2 i t0 t1 ta=() tb=()
    for ((i = 0; i < RUNS; i++)); do
        t0=$(now_ns); "$a" >/dev/null; t1=$(now_ns); ta+=($(((t1 - t0) / 1000)))
        t0=$(now_ns); "$b" >/dev/null; t1=$(now_ns); tb+=($(((t1 - t0) / 1000)))
    done
    printf '%s\n' "${ta[@]}" | awk '{ print $1 / 1000 }' | best_median
    printf '%s\n' "${tb[@]}" | awk '{ print $1 / 1000 }' | best_median
}

warm_up() { cat "$@" >/dev/null; }

# --- results -----------------------------------------------------------------
ROWS=()
# add_row WHAT OURS_MS PEER_MS MAX_RATIO TARGET_TEXT
add_row() { ROWS+=("$1|$2|$3|$4|$5"); }

print_table() {
    printf '\n%-44s %10s %10s %7s  %s\n' what "ours ms" "peer ms" ratio target
    local row
    for row in "${ROWS[@]}"; do
        IFS='|' read -r what ours peer max text <<<"$row"
        awk -v w="$what" -v o="$ours" -v p="$peer" -v m="$max" -v t="$text" 'BEGIN {
            r = o / p
            verdict = m == 0 ? "" : (r < m ? ": met" : ": MISSED")
            printf "%-44s %10.1f %10.1f %7.3f  %s%s\n", w, o, p, r, t, verdict }'
    done
}

# --- sections ----------------------------------------------------------------
# A section times one task of ours and of a peer, prints what it measured and
# adds its rows. New sections (load, refresh, search, scrolling) go here and
# into SECTIONS_ALL.
reader_ours() { "$BENCH_READER" "$TABLE" --runs 1; }
reader_peer() { dbview -b -t "$TABLE"; }

section_reader() {
    say "reader: every record and the text of every field of $TABLE"
    warm_up "$TABLE"
    local line
    line=$("$BENCH_READER" "$TABLE" --runs "$RUNS")
    echo "$line"
    local pass_best pass_median
    read -r pass_best pass_median < <(sed -E 's/.*best ([0-9.]+) ms, median ([0-9.]+) ms.*/\1 \2/' <<<"$line")

    local times ours_best ours_median peer_best peer_median
    times=$(time_pair reader_ours reader_peer)
    read -r ours_best ours_median < <(sed -n 1p <<<"$times")
    read -r peer_best peer_median < <(sed -n 2p <<<"$times")
    echo "bench_reader process: best $ours_best ms, median $ours_median ms ($RUNS runs)"
    echo "dbview -b -t:         best $peer_best ms, median $peer_median ms ($RUNS runs)"

    local target="reader under 1/3 of dbview"
    add_row "read table, pass in process (best)" "$pass_best" "$peer_best" 0.3333 "$target"
    add_row "read table, pass in process (median)" "$pass_median" "$peer_median" 0.3333 "$target"
    add_row "read table, whole process (best)" "$ours_best" "$peer_best" 0.3333 "$target"
    add_row "read table, whole process (median)" "$ours_median" "$peer_median" 0.3333 "$target"
}

# The window in process, on the offscreen platform.
in_process() {
    QT_QPA_PLATFORM=offscreen "$BENCH_WINDOW" "$@" 2>/dev/null
}

# The window in process: the load, the refresh both ways, a search that finds
# nothing (beside grep over the file), and paints of a screenful of cells.
grep_miss() { LC_ALL=C grep -c -i -F "$WORD" "$TABLE" || true; }
nothing() { :; }

section_window() {
    [[ $WITH_GUI == ON ]] || die "the window section needs WITH_GUI=ON"
    say "window: load, refresh, search and paint of $TABLE (offscreen)"
    warm_up "$TABLE"
    local out
    out=$(in_process "$TABLE" --runs "$RUNS" --word "$WORD")
    echo "$out"
    local load win oem search
    load=$(sed -nE 's/^load \(FormCreate\) +([0-9.]+) ms.*/\1/p' <<<"$out")
    win=$(sed -nE 's/^refresh to Win +best +([0-9.]+) ms.*/\1/p' <<<"$out")
    oem=$(sed -nE 's/^refresh to OEM +best +([0-9.]+) ms.*/\1/p' <<<"$out")
    search=$(sed -nE 's/^search that finds nothing +best +([0-9.]+) ms.*/\1/p' <<<"$out")

    local times grep_best grep_median
    times=$(time_pair grep_miss nothing)
    read -r grep_best grep_median < <(sed -n 1p <<<"$times")
    echo "LC_ALL=C grep -c -i -F $WORD: best $grep_best ms, median $grep_median ms ($RUNS runs)"

    add_row "refresh to Win (peer: our load)" "$win" "$load" 1.0001 "refresh no longer than the load"
    add_row "refresh to OEM (peer: our load)" "$oem" "$load" 1.0001 "refresh no longer than the load"
    add_row "search finding nothing (peer: grep -c -i -F)" "$search" "$grep_best" 2.0001 "at most twice grep"
    # The rows saved as CSV, beside the budget and dbview's text dump.
    local save dbview_dump
    save=$(sed -nE 's/^save as CSV +best +([0-9.]+) ms.*/\1/p' <<<"$out")
    dbview_dump=$(sed -nE 's/^peer: dbview -b -t > file +([0-9.]+) ms.*/\1/p' <<<"$out")
    [[ -n $save ]] && add_row "save as CSV (peer: a budget of 2 s)" "$save" 2000 1.0001 "at most 2 s"
    [[ -n $save && -n $dbview_dump ]] && add_row "save as CSV (peer: dbview -b -t > file)" "$save" "$dbview_dump" 0 ""
}

# The real program under a private X server: from its start until its window
# is mapped, and its peak memory then.
XVFB_PID=
start_xvfb() {
    [[ -n $XVFB_PID ]] && return 0
    local d
    for d in $(seq 150 190); do
        [[ -e /tmp/.X$d-lock ]] && continue
        # A desktop's X server keeps running between programs; without
        # -noreset this one would reset (and recompile its keymap) each time
        # its last client left, and every start would pay for that.
        Xvfb ":$d" -screen 0 1280x900x24 -nolisten tcp -noreset >/dev/null 2>&1 &
        XVFB_PID=$!
        export DISPLAY=":$d"
        sleep 1
        return 0
    done
    die "no X server"
}
stop_xvfb() { [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null; XVFB_PID=; }
trap stop_xvfb EXIT

# Returns once a window named $1 is mapped (or after two minutes). xdotool's
# own --sync waits half a second between looks; look more often.
wait_mapped() {
    local i
    for ((i = 0; i < 12000; i++)); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && break
        sleep 0.01
    done
}

# Prints "ms_until_mapped peak_rss_kb" for one start of the viewer on $1.
viewer_start() {
    local t0 t1 pid rss
    t0=$(now_ns)
    "$BUILD_DIR/shell/dbfview" "$1" 2>/dev/null &
    pid=$!
    wait_mapped "$(basename "$1")"
    t1=$(now_ns)
    rss=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(((t1 - t0) / 1000000)) $rss"
}

# best/median of viewer_start over RUNS, plus the largest peak memory.
viewer_figures() {
    local i out ms=() rss=0
    for ((i = 0; i < RUNS; i++)); do
        out=$(viewer_start "$1")
        ms+=("${out% *}")
        ((${out#* } > rss)) && rss=${out#* }
    done
    echo "$(printf '%s\n' "${ms[@]}" | best_median) $rss"
}

ogr_csv() { rm -f "$OUT/ogr.csv"; ogr2ogr -f CSV "$OUT/ogr.csv" "$TABLE"; }
pgdbf_sql() { pgdbf "$TABLE"; }
dbview_dump() { dbview -b -t "$TABLE"; }

section_startup() {
    say "startup: the real program until its window is mapped, beside the peers, on $TABLE"
    start_xvfb
    warm_up "$TABLE"
    local best median rss size
    read -r best median rss < <(viewer_figures "$TABLE")
    size=$(stat -c %s "$TABLE")
    echo "dbfview until mapped: best $best ms, median $median ms; peak RSS $((rss / 1024)) MB for a $((size / 1048576)) MB file"
    local peer times pb pm
    for peer in dbview_dump ogr_csv pgdbf_sql; do
        times=$(time_pair "$peer" nothing)
        read -r pb pm < <(sed -n 1p <<<"$times")
        echo "$peer: best $pb ms, median $pm ms"
        case $peer in
        dbview_dump) add_row "load until mapped (peer: dbview -b -t)" "$best" "$pb" 0.5001 "at most half of dbview" ;;
        ogr_csv) add_row "load until mapped (peer: ogr2ogr -f CSV)" "$best" "$pb" 0.1001 "at most a tenth of ogr2ogr" ;;
        pgdbf_sql) add_row "load until mapped (peer: pgdbf to SQL)" "$best" "$pb" 0 "reference, no target" ;;
        esac
    done
    local limit=$((size * 13 / 10 / 1024 + 80 * 1024))
    add_row "peak RSS kB (peer: 1.3 x file + 80 MB)" "$rss" "$limit" 1.0001 "memory close to the file"
}

# A 1 KB file whose header claims more records than a grid can have.
section_lying() {
    say "lying: 1 KB tables whose header claims about 2^31 records"
    start_xvfb
    local claim bytes f best median rss
    for claim in 2147483647 2147483646; do
        f=$OUT/claims-$claim.dbf
        head -c 1024 samples/sample.dbf >"$f"
        bytes=$(printf '%08x' "$claim" | sed -E 's/(..)(..)(..)(..)/\\x\4\\x\3\\x\2\\x\1/')
        printf "$bytes" | dd of="$f" bs=1 seek=4 conv=notrunc status=none
        read -r best median rss < <(viewer_figures "$f")
        echo "claims $claim: mapped after best $best ms, median $median ms; peak RSS $((rss / 1024)) MB"
        add_row "claims $claim: until mapped (peer: 1 s)" "$best" 1000 1.0001 "window within 1 s"
        add_row "claims $claim: peak RSS kB (peer: 100 MB)" "$rss" 102400 1.0001 "under 100 MB"
    done
}

# Ten times the table: memory, the jump to its end, and paints along it.
section_huge() {
    local big=$OUT/table-10000000.dbf
    [[ -s $big ]] || { say "generating $big"; "$DBFGEN" "$big" --records 10000000; }
    say "huge: $big"
    start_xvfb
    warm_up "$big"
    local best median rss size
    read -r best median rss < <(RUNS=1 viewer_figures "$big")
    size=$(stat -c %s "$big")
    echo "dbfview until mapped: $best ms; peak RSS $((rss / 1024)) MB for a $((size / 1048576)) MB file"
    add_row "10M: peak RSS kB (peer: 1.3 x file + 80 MB)" "$rss" "$((size * 13 / 10 / 1024 + 80 * 1024))" 1.0001 "memory close to the file"
    local out
    out=$(in_process "$big" --runs 1)
    echo "$out"
    local v
    v=$(sed -nE 's/^Ctrl\+End and paint +([0-9.]+) ms.*/\1/p' <<<"$out")
    add_row "10M: Ctrl+End and paint (peer: 20 ms)" "$v" 20 1.0001 "under 20 ms"
    for where in "row 1" "the middle" "the end"; do
        v=$(sed -nE "s/^paint (at|in) $where +best +([0-9.]+) ms.*/\\2/p" <<<"$out")
        add_row "10M: paint at $where (peer: 5 ms)" "$v" 5 1.0001 "under 5 ms"
    done
}

# Memo tables: the table of the window section with a memo field, its memos
# in a .dbt of dBase III or in an .fpt; and 60 records of 1 MiB memos.
memo_table() {
    local kind=$1 t=$OUT/memo-$1-$RECORDS.dbf
    [[ -s $t ]] || { say "generating $t"; "$DBFGEN" "$t" --records "$RECORDS" --memo "$kind"; }
    echo "$t"
}

section_memo() {
    [[ $WITH_GUI == ON ]] || die "the memo section needs WITH_GUI=ON"
    local kind t memo out oem on search times grep_best grep_median
    for kind in dbt fpt; do
        t=$(memo_table "$kind")
        memo=${t%.dbf}.$kind
        say "memo: the memo view of $t and $memo (offscreen)"
        warm_up "$t" "$memo"
        out=$(in_process "$t" --runs "$RUNS" --word "$WORD")
        echo "$out"
        oem=$(sed -nE 's/^refresh to OEM beside it +best +([0-9.]+) ms.*/\1/p' <<<"$out")
        on=$(sed -nE 's/^memo view on \(refresh\) +best +([0-9.]+) ms.*/\1/p' <<<"$out")
        search=$(sed -nE 's/^search with memo, nothing +best +([0-9.]+) ms.*/\1/p' <<<"$out")
        grep_memo() { LC_ALL=C grep -c -i -F "$WORD" "$t" "$memo" || true; }
        times=$(time_pair grep_memo nothing)
        read -r grep_best grep_median < <(sed -n 1p <<<"$times")
        echo "LC_ALL=C grep -c -i -F $WORD over $(basename "$t") and $(basename "$memo"): best $grep_best ms, median $grep_median ms"
        local first first_plain
        read -r first first_plain < <(sed -nE 's/^memo view on, first time +([0-9.]+) ms, refresh to OEM after it +([0-9.]+) ms.*/\1 \2/p' <<<"$out")
        add_row "$kind: memo view on (peer: refresh to OEM)" "$on" "$oem" 2.0001 "at most twice the plain refresh"
        add_row "$kind: memo view on, first (peer: refresh)" "$first" "$first_plain" 2.0001 "at most twice the plain refresh"
        add_row "$kind: search with memo (peer: grep table+memo)" "$search" "$grep_best" 2.0001 "at most twice grep"
        # After every switch above: the memo cells on top of the table's.
        local peak files
        peak=$(sed -nE 's/^peak RSS with memo +([0-9]+) MB.*/\1/p' <<<"$out")
        files=$(($(stat -c %s "$t") + $(stat -c %s "$memo")))
        add_row "$kind: peak RSS kB (peer: 1.3 x files + 80 MB)" "$((peak * 1024))" "$((files * 13 / 10 / 1024 + 80 * 1024))" 1.0001 "memory close to table and memo file"
    done
    t=$OUT/memo-long.dbf
    [[ -s $t ]] || "$DBFGEN" "$t" --records 60 --memo dbt --memo-bytes 1100000
    say "memo: a screenful of 1 MiB memos, $t"
    out=$(in_process "$t" --runs "$RUNS")
    echo "$out"
    local long short
    long=$(sed -nE 's/^paint memo at row 1 +best +([0-9.]+) ms.*/\1/p' <<<"$out")
    short=$(sed -nE 's/^paint numbers at row 1 +best +([0-9.]+) ms.*/\1/p' <<<"$out")
    add_row "1 MiB memos: paint (peer: 5 ms)" "$long" 5 1.0001 "under 5 ms"
    add_row "1 MiB memos: paint (peer: block numbers)" "$long" "$short" 0 "reference, no target"
}

# loads_by_turns TABLE WHAT: the load of the plain table and of TABLE, RUNS
# times by turns; every figure goes to stderr, and "plain_best table_best" out.
loads_by_turns() {
    local i plain=() other=() load
    for ((i = 0; i < RUNS; i++)); do
        load=$(in_process "$TABLE" --load-only | sed -nE 's/^load \(FormCreate\) +([0-9.]+) ms.*/\1/p')
        plain+=("$load")
        load=$(in_process "$1" --load-only | sed -nE 's/^load \(FormCreate\) +([0-9.]+) ms.*/\1/p')
        other+=("$load")
    done
    echo "load of the plain table: ${plain[*]} ms; of $2: ${other[*]} ms" >&2
    local plain_best other_best
    read -r plain_best _ < <(printf '%s\n' "${plain[@]}" | best_median)
    read -r other_best _ < <(printf '%s\n' "${other[@]}" | best_median)
    echo "$plain_best $other_best"
}

# The same records and fields as a Visual FoxPro table, four of them typed
# and shown as their values: B4 an integer, B8 a double, QTY a currency and
# BORN a date-time. Loads of the plain table, of this one, and of this one
# with its values formatted by the pass alone (--one-thread), by turns; the
# best and the median of each.
section_vfp() {
    [[ $WITH_GUI == ON ]] || die "the vfp section needs WITH_GUI=ON"
    local t=$OUT/vfp-$RECORDS.dbf
    [[ -s $t ]] || { say "generating $t"; "$DBFGEN" "$t" --records "$RECORDS" --vfp; }
    say "vfp: the load of $t beside the load of $TABLE (offscreen)"
    warm_up "$t" "$TABLE"
    local i plain=() typed=() alone=()
    load_of() { in_process "$@" --load-only | sed -nE 's/^load \(FormCreate\) +([0-9.]+) ms.*/\1/p'; }
    for ((i = 0; i < RUNS; i++)); do
        plain+=("$(load_of "$TABLE")")
        typed+=("$(load_of "$t")")
        alone+=("$(load_of "$t" --one-thread)")
    done
    echo "loads of the plain table: ${plain[*]} ms"
    echo "of the Visual FoxPro table: ${typed[*]} ms"
    echo "of it with one thread: ${alone[*]} ms"
    local plain_best plain_median typed_best typed_median alone_best alone_median
    read -r plain_best plain_median < <(printf '%s\n' "${plain[@]}" | best_median)
    read -r typed_best typed_median < <(printf '%s\n' "${typed[@]}" | best_median)
    read -r alone_best alone_median < <(printf '%s\n' "${alone[@]}" | best_median)
    add_row "vfp I,Y,T,B: load (peer: plain table's load)" "$typed_best" "$plain_best" 1.2001 "at most 1.2 times the plain load"
    add_row "vfp: load, medians (peer: plain, median)" "$typed_median" "$plain_median" 0 "reference"
    add_row "vfp, one thread (peer: plain table's load)" "$alone_best" "$plain_best" 0 "reference: no second reader"
}

# The same records in other code pages: written in Windows-1251 (language
# byte 0xC9), in UTF-8 (named by a .cpg) and the DOS bytes read as 1252 (named
# by a .cpg: 1252 cannot write Cyrillic). A search that finds nothing in each,
# for an ASCII and a Cyrillic word, beside grep over the file; the load of
# the UTF-8 table beside the plain one, by turns; then the GBK and 1253 tables,
# and the plain table beside the main branch.
CYRILLIC_WORD=${CYRILLIC_WORD:-ЩЩЩЖЖЖ}
section_pages() {
    [[ $WITH_GUI == ON ]] || die "the pages section needs WITH_GUI=ON"
    local name codec byte cpg t
    declare -A made=()
    for spec in "1251:cp1251:0xC9:" "1252:same:0x03:1252" "utf8:utf-8:0:UTF-8"; do
        IFS=: read -r name codec byte cpg <<<"$spec"
        t=$OUT/pages-$name-$RECORDS.dbf
        if [[ ! -s $t ]]; then
            say "writing $t"
            python3 bench/recode_table.py "$TABLE" "$t" "$codec" "$byte" ${cpg:+"$cpg"}
        fi
        made[$name]=$t
    done
    say "pages: searches in 1251, 1252 and UTF-8 beside grep, and the UTF-8 load"
    local word out search grep_best times
    for name in 1251 1252 utf8; do
        t=${made[$name]}
        warm_up "$t"
        for word in "$WORD" "$CYRILLIC_WORD"; do
            out=$(LC_ALL=C.UTF-8 in_process "$t" --runs "$RUNS" --word "$word")
            search=$(sed -nE 's/^search that finds nothing +best +([0-9.]+) ms.*/\1/p' <<<"$out")
            grep_page() { LC_ALL=C grep -c -i -F "$word" "$t" || true; }
            times=$(time_pair grep_page nothing)
            read -r grep_best _ < <(sed -n 1p <<<"$times")
            echo "$name, \"$word\": search $search ms; grep -c -i -F $grep_best ms"
            add_row "$name: search for $word (peer: grep)" "$search" "$grep_best" 2.0001 "at most twice grep"
        done
    done
    local plain_best utf8_best
    read -r plain_best utf8_best < <(loads_by_turns "${made[utf8]}" "the UTF-8 table")
    add_row "utf8: load (peer: plain table's load)" "$utf8_best" "$plain_best" 0 ""
    pages_other_scripts
    pages_against_main
}

# A Chinese table in GBK and a Greek one in 1253 (the Cyrillic letters given
# way to the script's own, a .cpg and the language byte naming the page),
# each loaded by turns with the plain table, then read again in its page from
# the list: the load when the page is chosen at the load, and the refresh into
# the page, which decodes GBK as the load of such a table does.
pages_other_scripts() {
    local name codec byte cpg t page i plain=() other=() into=() out loaded
    for spec in "gbk:gbk:0x4D:GBK:GBK" "1253:cp1253:0xCB:1253:1253"; do
        IFS=: read -r name codec byte cpg page <<<"$spec"
        t=$OUT/pages-$name-$RECORDS.dbf
        if [[ ! -s $t ]]; then
            say "writing $t"
            python3 bench/recode_table.py "$TABLE" "$t" "$codec" "$byte" "$cpg"
        fi
        warm_up "$t" "$TABLE"
        plain=() other=() into=() loaded=""
        for ((i = 0; i < RUNS; i++)); do
            plain+=("$(in_process "$TABLE" --load-only | sed -nE 's/^load \(FormCreate\) +([0-9.]+) ms.*/\1/p')")
            out=$(in_process "$t" --load-only --page "$page")
            other+=("$(sed -nE 's/^load \(FormCreate\) +([0-9.]+) ms.*/\1/p' <<<"$out")")
            into+=("$(sed -nE 's/^refresh into the page +[^ ]+ +([0-9.]+) ms.*/\1/p' <<<"$out")")
            loaded=$(sed -nE 's/^load \(FormCreate\).* page (.+)$/\1/p' <<<"$out")
        done
        echo "$name: loads of the plain table ${plain[*]} ms; of $(basename "$t") (read in $loaded at the load) ${other[*]} ms; refresh into $page ${into[*]} ms"
        local plain_best other_best into_best
        read -r plain_best _ < <(printf '%s\n' "${plain[@]}" | best_median)
        read -r other_best _ < <(printf '%s\n' "${other[@]}" | best_median)
        read -r into_best _ < <(printf '%s\n' "${into[@]}" | best_median)
        add_row "$name: load, in $loaded (peer: plain load)" "$other_best" "$plain_best" 1.3001 "at most 1.3 times the plain load"
        add_row "$name: into $page from the list (peer: plain load)" "$into_best" "$plain_best" 1.3001 "at most 1.3 times the plain load"
    done
}

# The plain table's load, refresh and search beside a build of the main branch
# as it was before the pages of every script (MAIN_REF, in a work tree of its
# own at MAIN_TREE, outside the project), by turns.
MAIN_TREE=${MAIN_TREE:-../bench-main}
MAIN_REF=${MAIN_REF:-main}
pages_against_main() {
    if [[ ! -d $MAIN_TREE ]]; then
        say "a work tree of $MAIN_REF at $MAIN_TREE"
        git worktree add --detach "$MAIN_TREE" "$MAIN_REF" >&2
    fi
    say "building $MAIN_TREE's bench_window"
    cmake -S "$MAIN_TREE" -B "$MAIN_TREE/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DDBFVIEW_WITH_GUI=ON >/dev/null
    cmake --build "$MAIN_TREE/build-bench" --target bench_window >&2
    local theirs=$MAIN_TREE/build-bench/bench/bench_window i what a b c
    local -A ours=() before=()
    warm_up "$TABLE"
    figures_of() {
        local load refresh search
        load=$(sed -nE 's/^load \(FormCreate\) +([0-9.]+) ms.*/\1/p' <<<"$1")
        refresh=$(sed -nE 's/^refresh to OEM +best +([0-9.]+) ms.*/\1/p' <<<"$1")
        search=$(sed -nE 's/^search that finds nothing +best +([0-9.]+) ms.*/\1/p' <<<"$1")
        echo "$load $refresh $search"
    }
    for ((i = 0; i < RUNS; i++)); do
        read -r a b c < <(figures_of "$(in_process "$TABLE" --runs 1 --word "$WORD")")
        ours[load]+="$a " ours[refresh]+="$b " ours[search]+="$c "
        read -r a b c < <(figures_of "$(QT_QPA_PLATFORM=offscreen "$theirs" "$TABLE" --runs 1 --word "$WORD" 2>/dev/null)")
        before[load]+="$a " before[refresh]+="$b " before[search]+="$c "
    done
    local ob mb
    for what in load refresh search; do
        echo "plain $what: ours ${ours[$what]}ms; $MAIN_REF's ${before[$what]}ms"
        read -r ob _ < <(tr ' ' '\n' <<<"${ours[$what]}" | sed '/^$/d' | best_median)
        read -r mb _ < <(tr ' ' '\n' <<<"${before[$what]}" | sed '/^$/d' | best_median)
        add_row "plain: $what (peer: $MAIN_REF before)" "$ob" "$mb" 1.1001 "unchanged: at most 1.1 times"
    done
}

# The rows shown: sorts by the NAME (text), AMOUNT (number) and BORN (date)
# columns against their budgets, and the filter by a word in no record
# beside the search for it.
section_order() {
    [[ $WITH_GUI == ON ]] || die "the order section needs WITH_GUI=ON"
    say "order: sorts and the filter on $TABLE (offscreen)"
    warm_up "$TABLE"
    local out
    out=$(QT_QPA_PLATFORM=offscreen "$BENCH_ROWORDER" "$TABLE" --runs "$RUNS" --miss "$WORD" \
        --hit "енко" 2>/dev/null)
    echo "$out"
    local text number date search filter
    text=$(sed -nE 's/^sort by text, ascending +best +([0-9.]+) ms.*/\1/p' <<<"$out")
    number=$(sed -nE 's/^sort by number, ascending +best +([0-9.]+) ms.*/\1/p' <<<"$out")
    date=$(sed -nE 's/^sort by date, ascending +best +([0-9.]+) ms.*/\1/p' <<<"$out")
    search=$(sed -nE '0,/^  search +best/s/^  search +best +([0-9.]+) ms.*/\1/p' <<<"$out")
    filter=$(sed -nE '0,/^  filter +best/s/^  filter +best +([0-9.]+) ms.*/\1/p' <<<"$out")
    add_row "sort by text (peer: a budget of 1 s)" "$text" 1000 1.0001 "at most 1 s"
    add_row "sort by number (peer: a budget of 0.5 s)" "$number" 500 1.0001 "at most 0.5 s"
    add_row "sort by date (peer: a budget of 0.5 s)" "$date" 500 0 ""
    add_row "filter, no row (peer: the search)" "$filter" "$search" 2.0001 "at most twice the search"
    # The search for the word in no record under each view, beside the same
    # search in record order (medians).
    local plain view v
    plain=$(sed -nE 's/^search, record order +best +[0-9.]+ ms, median +([0-9.]+) ms.*/\1/p' <<<"$out")
    for view in "sorted by text" "filtered" "filtered and sorted" "deleted hidden"; do
        v=$(sed -nE "s/^search, $view +best +[0-9.]+ ms, median +([0-9.]+) ms.*/\\1/p" <<<"$out")
        [[ -n $v && -n $plain ]] &&
            add_row "search, $view (peer: record order)" "$v" "$plain" 1.5001 "at most 1.5 x record order"
    done
}

# One start of a viewer ($1 the program, $2 the table): prints "mapped_ms
# loaded_ms peak_rss_kb". The table is loaded when the program has closed it:
# the pass reads the file once and closes it at its end (a program that
# reads it all before its window maps has closed it by then).
viewer_load() {
    local t0 t1 t2 pid rss name i
    t0=$(now_ns)
    t2=$t0
    "$1" "$2" 2>/dev/null &
    pid=$!
    name=$(basename "$2")
    wait_mapped "$name"
    t1=$(now_ns)
    # Gone from two looks in a row: one listing of the descriptors can miss it.
    local gone=0
    for ((i = 0; i < 60000 && gone < 2; i++)); do
        if ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF -- "$name"; then
            gone=0
        else
            ((++gone == 1)) && t2=$(now_ns) # the first look that missed it
        fi
        sleep 0.005
    done
    rss=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(((t1 - t0) / 1000000)) $(((t2 - t0) / 1000000)) $rss"
}

# best/median of a list of numbers given as arguments.
figures_of() { printf '%s\n' "$@" | best_median; }

# Starts as a user makes them, each PAUSE seconds after the last one ended:
# back to back, a start finds the memory the one before it freed still at
# hand, which a start of its own seldom does (the machine's memory manager,
# or the host of a virtual machine, takes it back meanwhile). Ours until
# loaded against the build before until mapped, by turns.
stream_after_pauses() {
    local label=$1 t=$2 ours=$3 base=$4 i out m l r loaded=() bmapped=()
    say "stream: $t, each start $PAUSE s after the last"
    for ((i = 0; i < RUNS; i++)); do
        sleep "$PAUSE"
        out=$(viewer_load "$ours" "$t")
        read -r m l r <<<"$out"
        loaded+=("$l")
        sleep "$PAUSE"
        out=$(viewer_load "$base" "$t")
        read -r m l r <<<"$out"
        bmapped+=("$m")
    done
    local lb lm ob om
    read -r lb lm < <(figures_of "${loaded[@]}")
    read -r ob om < <(figures_of "${bmapped[@]}")
    echo "$label after pauses of $PAUSE s: loaded best $lb median $lm ms ${loaded[*]}; before mapped best $ob median $om ms ${bmapped[*]}"
    add_load_row "$label, after pauses" "$lm" "$om"
}

# The goal for the last record against the wait before: half of it at 10M,
# no more at 1M. $1 the row's label ("10M..." or "1M..."), ours, before's.
add_load_row() {
    if [[ $1 == 10M* ]]; then
        add_row "$1: loaded, median (peer: before, mapped)" "$2" "$3" 0.5001 "at most half of the wait before"
    else
        add_row "$1: loaded, median (peer: before, mapped)" "$2" "$3" 1.0001 "no slower than before"
    fi
}

# The window at once, the table streaming in: on the 1M and the 10M table, by
# turns RUNS times, the bare window (a missing file), ours until mapped and
# until the last record is loaded, and BASE_DIR's build until mapped (which
# is its whole load); then, in process, paints while the records stream in.
section_stream() {
    [[ $WITH_GUI == ON ]] || die "the stream section needs WITH_GUI=ON"
    local big=$OUT/table-10000000.dbf
    [[ -s $big ]] || { say "generating $big"; "$DBFGEN" "$big" --records 10000000; }
    start_xvfb
    local ours=$BUILD_DIR/shell/dbfview base=
    [[ -n ${BASE_DIR:-} && -x $BASE_DIR/shell/dbfview ]] && base=$BASE_DIR/shell/dbfview
    [[ -n $base ]] || say "no BASE_DIR build: the before figures are left out"
    local t label i out bare=() mapped=() loaded=() bmapped=() rss=0 brss=0
    for t in "$TABLE" "$big"; do
        label=$( [[ $t == "$big" ]] && echo 10M || echo 1M )
        say "stream: $t"
        warm_up "$t"
        bare=() mapped=() loaded=() bmapped=() rss=0 brss=0
        for ((i = 0; i < RUNS; i++)); do
            out=$(viewer_load "$ours" "$OUT/missing.dbf")
            bare+=("${out%% *}")
            out=$(viewer_load "$ours" "$t")
            read -r m l r <<<"$out"
            mapped+=("$m"); loaded+=("$l"); ((r > rss)) && rss=$r
            if [[ -n $base ]]; then
                out=$(viewer_load "$base" "$t")
                read -r m l r <<<"$out"
                bmapped+=("$m"); ((r > brss)) && brss=$r
            fi
        done
        local bb bm mb mm lb lm ob om
        read -r bb bm < <(figures_of "${bare[@]}")
        read -r mb mm < <(figures_of "${mapped[@]}")
        read -r lb lm < <(figures_of "${loaded[@]}")
        echo "$label: bare window best $bb median $bm ms; mapped best $mb median $mm ms; loaded best $lb median $lm ms; peak RSS $((rss / 1024)) MB"
        echo "$label: mapped ${mapped[*]}; loaded ${loaded[*]}; bare ${bare[*]}"
        add_row "$label: mapped, median (peer: bare window)" "$mm" "$bm" 1.3001 "at most 1.3 x the bare window"
        local size limit
        size=$(stat -c %s "$t")
        limit=$((size * 13 / 10 / 1024 + 80 * 1024))
        if [[ -n $base ]]; then
            read -r ob om < <(figures_of "${bmapped[@]}")
            echo "$label: before: mapped (its whole load) best $ob median $om ms ${bmapped[*]}; peak RSS $((brss / 1024)) MB"
            add_load_row "$label" "$lm" "$om"
            add_row "$label: peak RSS kB (peer: before)" "$rss" "$brss" 1.0001 "no more than before"
        fi
        add_row "$label: peak RSS kB (peer: 1.3 x file + 80 MB)" "$rss" "$limit" 1.0001 "memory close to the file"
        [[ -n $base && $PAUSE != 0 ]] && stream_after_pauses "$label" "$t" "$ours" "$base"
    done
    local paint=() wait=() v
    for ((i = 0; i < RUNS; i++)); do
        out=$(in_process "$big" --streamed)
        v=$(sed -nE 's/^streamed: paint +best +[0-9.]+ ms, median +([0-9.]+) ms.*/\1/p' <<<"$out")
        [[ -n $v ]] && paint+=("$v")
        wait+=("$(sed -nE 's/^streamed: longest wait +([0-9.]+) ms.*/\1/p' <<<"$out")")
        echo "$out"
    done
    local pb pm wb wm
    read -r pb pm < <(figures_of "${paint[@]}")
    read -r wb wm < <(figures_of "${wait[@]}")
    add_row "10M: a screen painted while streaming (peer: 16 ms)" "$pm" 16 1.0001 "at most 16 ms"
    add_row "10M: longest wait for events (peer: 16 ms)" "$wm" 16 0 "reference, no target"
}

# --- main --------------------------------------------------------------------
# The page choice of undeclared text, detector included: at most 20 ms.
section_pagechoice() {
    say "page choice with the detector (target: 20 ms)"
    "$BENCH_PAGECHOICE"
}

main() {
    local sections=("$@")
    ((${#sections[@]})) || sections=("${SECTIONS_ALL[@]}")
    install_peers
    build
    generate
    check_peer_reads
    local s
    for s in "${sections[@]}"; do
        declare -F "section_$s" >/dev/null || die "no section '$s' (have: ${SECTIONS_ALL[*]})"
        "section_$s"
    done
    print_table
}

main "$@"
