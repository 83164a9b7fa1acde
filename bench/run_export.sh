#!/usr/bin/env bash
# The exports of the benchmark table, each format by turns with the peer that
# writes the same kind of file, medians of RUNS runs, with each program's
# peak memory. Settings from the environment:
#   BUILD_DIR (build-bench)  RUNS (5)  RECORDS (1000000)
#   BIG (unset; a record count, e.g. 10000000: one more export of each format
#   of a table that long, for its peak memory)
#   FORMATS (all: csv sqlite xlsx sql json; a few of them to run those alone)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build-bench}
RUNS=${RUNS:-5}
RECORDS=${RECORDS:-1000000}
OUT=bench/out
TABLE=$OUT/table-$RECORDS.dbf

say() { printf '== %s\n' "$*" >&2; }

declare -A PEER_PACKAGE=([dbview]=dbview [ogr2ogr]=gdal-bin [pgdbf]=pgdbf)
missing=()
for prog in "${!PEER_PACKAGE[@]}"; do
    command -v "$prog" >/dev/null || missing+=("${PEER_PACKAGE[$prog]}")
done
if ((${#missing[@]})); then
    sudo=()
    ((EUID == 0)) || sudo=(sudo)
    say "installing ${missing[*]}"
    "${sudo[@]}" apt-get update
    "${sudo[@]}" apt-get install -y "${missing[@]}"
fi

say "building into $BUILD_DIR (Release)"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" --target dbfgen bench_export >/dev/null
mkdir -p "$OUT"
[[ -s $TABLE ]] || { say "generating $TABLE"; "$BUILD_DIR/bench/dbfgen" "$TABLE" --records "$RECORDS"; }

# One run of a command: its wall time in ms and its peak RSS in MB.
measure() {
    /usr/bin/time -o "$OUT/time.txt" -f '%e %M' "$@" >/dev/null 2>"$OUT/stderr.txt" ||
        { cat "$OUT/stderr.txt" >&2; echo "run_export.sh: $* failed" >&2; exit 1; }
    awk '{printf "%.0f %.1f\n", $1 * 1000, $2 / 1024}' "$OUT/time.txt"
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

ours() { "$BUILD_DIR/bench/bench_export" "$TABLE" "$OUT/export.$1"; }
peer_sqlite() { rm -f "$OUT/ogr.sqlite"; ogr2ogr -f SQLite "$OUT/ogr.sqlite" "$TABLE"; }
peer_xlsx() { rm -f "$OUT/ogr.xlsx"; ogr2ogr -f XLSX "$OUT/ogr.xlsx" "$TABLE"; }
peer_sql() { pgdbf "$TABLE" >"$OUT/pgdbf.sql"; }
peer_text() { dbview -b -t "$TABLE" >"$OUT/dbview.txt"; }

# format, peer function, peer's name, goal as a fraction of the peer (0: none)
rows=(
    "csv peer_text dbview_-b_-t 0.3"
    "sqlite peer_sqlite ogr2ogr_-f_SQLite 0.2"
    "xlsx peer_xlsx ogr2ogr_-f_XLSX 0.25"
    "sql peer_sql pgdbf 0.5"
    "json peer_text dbview_-b_-t 0"
)
printf '%-8s %10s %10s   %-20s %10s %10s  %7s  %s\n' format ms peak_MB peer peer_ms peer_MB ratio goal
FORMATS=${FORMATS:-csv sqlite xlsx sql json}
for row in "${rows[@]}"; do
    read -r fmt peer name goal <<<"$row"
    [[ " $FORMATS " == *" $fmt "* ]] || continue
    ours_ms=() ours_mb=() peer_ms=() peer_mb=()
    for ((i = 0; i < RUNS; i++)); do
        read -r ms mb < <(measure bash -c "$(declare -f ours); BUILD_DIR=$BUILD_DIR TABLE=$TABLE OUT=$OUT ours $fmt")
        ours_ms+=("$ms") ours_mb+=("$mb")
        read -r ms mb < <(measure bash -c "$(declare -f "$peer"); TABLE=$TABLE OUT=$OUT $peer")
        peer_ms+=("$ms") peer_mb+=("$mb")
    done
    om=$(printf '%s\n' "${ours_ms[@]}" | median)
    omb=$(printf '%s\n' "${ours_mb[@]}" | sort -n | tail -n 1)
    pm=$(printf '%s\n' "${peer_ms[@]}" | median)
    pmb=$(printf '%s\n' "${peer_mb[@]}" | sort -n | tail -n 1)
    ratio=$(awk -v a="$om" -v b="$pm" 'BEGIN {printf "%.2f", a / b}')
    target="reference"
    [[ $goal != 0 ]] && target="<= $goal x peer: $(awk -v r="$ratio" -v g="$goal" 'BEGIN {print (r <= g) ? "met" : "missed"}')"
    printf '%-8s %10s %10s   %-20s %10s %10s  %7s  %s\n' "$fmt" "$om" "$omb" "${name//_/ }" "$pm" "$pmb" "$ratio" "$target"
done
rm -f "$OUT"/export.* "$OUT"/ogr.* "$OUT"/pgdbf.sql "$OUT"/dbview.txt "$OUT"/time.txt "$OUT"/stderr.txt

if [[ -n ${BIG:-} ]]; then
    big=$OUT/table-$BIG.dbf
    [[ -s $big ]] || { say "generating $big"; "$BUILD_DIR/bench/dbfgen" "$big" --records "$BIG"; }
    for fmt in $FORMATS; do
        read -r ms mb < <(measure "$BUILD_DIR/bench/bench_export" "$big" "$OUT/export-big.$fmt")
        printf '%-8s %s records: %s ms, peak %s MB (goal <= 150 MB)\n' "$fmt" "$BIG" "$ms" "$mb"
        rm -f "$OUT/export-big.$fmt"
    done
fi
