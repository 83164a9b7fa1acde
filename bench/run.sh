#!/usr/bin/env bash
# Benchmarks of the viewer's parts, each set beside another reader of the same
# files and printed as one table. Usage: bench/run.sh [SECTION...]
# (all sections when none is named). Settings come from the environment:
#   BUILD_DIR (build-bench)  WITH_GUI (ON)  RUNS (5)  RECORDS (1000000)
#   WORD (a word that is in no record, for the search)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build-bench}
WITH_GUI=${WITH_GUI:-ON}
WORD=${WORD:-QQQZZZ}
RUNS=${RUNS:-5}
RECORDS=${RECORDS:-1000000}
OUT=bench/out
TABLE=$OUT/table-$RECORDS.dbf
SMALL=$OUT/table-1000.dbf
SECTIONS_ALL=(reader window)

say() { printf '== %s\n' "$*" >&2; }
die() { printf 'run.sh: %s\n' "$*" >&2; exit 1; }

# --- peers -------------------------------------------------------------------
# Each peer program and the Debian package that provides it.
declare -A PEER_PACKAGE=([dbview]=dbview)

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
    local targets=(dbfgen bench_reader)
    [[ $WITH_GUI == ON ]] && targets+=(bench_window)
    cmake --build "$BUILD_DIR" --target "${targets[@]}"
    DBFGEN=$BUILD_DIR/bench/dbfgen
    BENCH_READER=$BUILD_DIR/bench/bench_reader
    BENCH_WINDOW=$BUILD_DIR/bench/bench_window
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
            printf "%-44s %10.1f %10.1f %7.3f  %s: %s\n", w, o, p, r, t, (r < m ? "met" : "MISSED") }'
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

# The window in process: the load, the refresh both ways, a search that finds
# nothing (beside grep over the file), and paints of a screenful of cells.
grep_miss() { LC_ALL=C grep -c -i -F "$WORD" "$TABLE" || true; }
nothing() { :; }

section_window() {
    [[ $WITH_GUI == ON ]] || die "the window section needs WITH_GUI=ON"
    say "window: load, refresh, search and paint of $TABLE (offscreen)"
    warm_up "$TABLE"
    local out
    out=$(QT_QPA_PLATFORM=offscreen "$BENCH_WINDOW" "$TABLE" --runs "$RUNS" --word "$WORD" 2>/dev/null)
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
}

# --- main --------------------------------------------------------------------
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
