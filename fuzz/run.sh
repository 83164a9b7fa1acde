#!/usr/bin/env bash
# Builds the fuzzers with clang into build-fuzz/ and runs each for SECONDS
# (default 60) on a working copy of its corpus (fuzz/corpus-NAME/ for fuzz_NAME
# where there is one, else fuzz/corpus/), after replaying every input of it.
# Fails on the first crash, leak, sanitizer report or hang. DBFVIEW_WERROR=ON
# builds with warnings as errors, as the test command does. DBFVIEW_FUZZ_DIR
# names another build directory already configured with -DDBFVIEW_FUZZ=ON
# (the test command's sanitized build, which compiles the libraries once for
# its tests and the fuzzers); it is built and used as it is configured.
# Usage: fuzz/run.sh [SECONDS] [FUZZER...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
fuzzers=("$@")
[ ${#fuzzers[@]} -gt 0 ] || fuzzers=(fuzz_reader fuzz_memo fuzz_pagechoice fuzz_load fuzz_window
                                     fuzz_ndx fuzz_mdx fuzz_cdx fuzz_idx fuzz_ntx)

built=$SECONDS
dir=${DBFVIEW_FUZZ_DIR:-}
if [ -z "$dir" ]; then
    dir=build-fuzz
    cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
        -DDBFVIEW_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDBFVIEW_WERROR="${DBFVIEW_WERROR:-OFF}" >/dev/null
elif ! grep -qx 'DBFVIEW_FUZZ:BOOL=ON' "$dir/CMakeCache.txt" 2>/dev/null; then
    echo "fuzz/run.sh: $dir is not a build configured with -DDBFVIEW_FUZZ=ON" >&2
    exit 2
fi
cmake --build "$dir" --parallel "$(nproc)" --target "${fuzzers[@]}"
dir=$(cd "$dir" && pwd)
echo "time: fuzz build $((SECONDS - built)) s"

export QT_QPA_PLATFORM=offscreen
# Font and display libraries leak once per process; our code stays leak-checked.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="abort_on_error=0:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The window's fuzzer may copy a lying header's hundreds of millions of empty
# rows, a clipboard text of half a gigabyte held twice: above libFuzzer's 2 GB.
rss=-rss_limit_mb=4096
root=$PWD

# Replays the fuzzer's corpus (seeds and every input that once failed), then
# fuzzes a working copy of it; the fuzzers run side by side.
fuzz_one() {
    local f=$1 work=$dir/work-$1 seeds=fuzz/corpus
    if [ -d "fuzz/corpus-${f#fuzz_}" ]; then seeds=fuzz/corpus-${f#fuzz_}; fi
    mkdir -p "$work/corpus" "$work/artifacts"
    cp -n "$seeds"/* "$work/corpus/" 2>/dev/null || true
    (cd "$work" && "$dir/fuzz/$f" -runs=0 -timeout=20 "$rss" "$root/$seeds"/*) >"$work/replay.log" 2>&1 ||
        { tail -60 "$work/replay.log"; echo "$f: an input of $seeds fails" >&2; return 1; }
    (cd "$work" && "$dir/fuzz/$f" -max_total_time="$seconds" -timeout=20 "$rss" -max_len=4096 \
        -print_final_stats=1 -artifact_prefix=artifacts/ corpus) >"$work/fuzz.log" 2>&1 ||
        { tail -80 "$work/fuzz.log"; echo "$f: found a failing input, see $work/artifacts" >&2; return 1; }
    echo "== $f: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/fuzz.log" | tail -1)"
    grep -E 'stat::(number_of_executed_units|average_exec_per_sec)' "$work/fuzz.log"
}

echo "== fuzzing ${fuzzers[*]} for ${seconds}s"
pids=()
for f in "${fuzzers[@]}"; do
    fuzz_one "$f" &
    pids+=($!)
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
