#!/usr/bin/env bash
# Installs what is missing, checks that every source is formatted and that
# every include points down the layers, builds with
# warnings as errors, and runs every test through CTest, then the package's
# test (it installs the package: skipped, saying why, without root or sudo);
# then the same tests again in an AddressSanitizer + UndefinedBehaviorSanitizer
# build (build-asan-fuzz/), and each fuzzer of that build on its corpus: every seed
# replayed, then FUZZ_SECONDS (default 20) of fuzzing. Prints the time of each step.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
times=$(mktemp)
trap 'rm -f "$log" "$times"' EXIT
began=$SECONDS
step_began=$SECONDS
# step_done NAME: notes the time since the last step ended.
step_done() {
    echo "time: $1 $((SECONDS - step_began)) s" >>"$times"
    step_began=$SECONDS
}
# The end-to-end tests mostly wait on the program they drive, so CTest runs
# two more at once than there are processors.
jobs=$(($(nproc) + 2))

bash scripts/setup.sh
step_done "setup"
bash scripts/check-format.sh
bash scripts/check-layers.sh
step_done "format and layer checks"
# Every build here, the fuzzers' too, treats a warning as an error.
export DBFVIEW_WERROR=ON
# Only the program links with link-time optimisation; the benchmarks, which
# are not run here, link plainly, as the test programs do.
bash scripts/build.sh build -DDBFVIEW_WERROR=ON -DDBFVIEW_BENCH_LTO=OFF
step_done "build"
(cd build && ctest --output-on-failure --timeout 300 -j "$jobs") | tee -a "$log"
step_done "tests"

echo "== package"
# package_blocker: why the package test cannot run here, or nothing when it can.
# It installs the package onto this machine, so it needs root or sudo.
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo -n"
package_blocker() {
    local tool
    if [ -n "$sudo" ]; then
        command -v sudo >/dev/null || { echo "not root and no sudo"; return; }
        sudo -n true 2>/dev/null || { echo "not root and sudo asks for a password"; return; }
    fi
    for tool in dpkg dpkg-deb apt-get cpack lintian; do
        command -v "$tool" >/dev/null || { echo "no $tool"; return; }
    done
}
blocker=$(package_blocker)
if [ -n "$blocker" ]; then
    package="skipped: $blocker"
else
    # The normal build's package: a sanitized program is never what ships.
    $sudo bash tests/package/test_package.sh "$PWD/build" "$PWD/samples/sample.dbf"
    package="passed"
fi
echo "package: $package"
step_done "package"

echo "== sanitized build"
# The benchmarks are not run here, so they are not built either. One clang
# build serves the sanitized tests and the fuzzers: the libraries, compiled
# once with the fuzzers' coverage as well, were two thirds of both builds.
# Its folder is not build-asan/, which a gcc sanitized build made by hand may
# hold: CMake cannot switch a configured folder to another compiler.
bash scripts/build.sh build-asan-fuzz -DCMAKE_CXX_COMPILER=clang++ \
    -DDBFVIEW_SANITIZE=ON -DDBFVIEW_FUZZ=ON -DDBFVIEW_WERROR=ON -DDBFVIEW_BENCH=OFF
step_done "sanitized build"
# Leaks are checked everywhere; only those inside the font and display libraries
# Qt loads are suppressed (the list is in tests/lsan.supp).
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Each test runs once here, in its program's shuffled shards: the tests one
# by one (named Suite.Test) and the programs whole ran above already.
(cd build-asan-fuzz && ctest --output-on-failure --timeout 600 -j "$jobs" -E '[.]|_whole$|_shuffled$') |
    tee -a "$log"
step_done "sanitized tests"

echo "== fuzzers"
DBFVIEW_FUZZ_DIR=build-asan-fuzz bash fuzz/run.sh "${FUZZ_SECONDS:-20}" | tee "$log.fuzz"
grep '^time: fuzz build' "$log.fuzz" >>"$times" || true
rm -f "$log.fuzz"
step_done "fuzz build and runs"

cat "$times"
echo "time: all $((SECONDS - began)) s"
# One closing line for both CTest runs (the fuzz runs above fail the script on a finding).
passed=$(sed -nE 's/^100% tests passed, 0 tests failed out of ([0-9]+)$/\1/p' "$log" | awk '{ s += $1 } END { print s + 0 }')
echo "tests: $passed passed, 0 failed; the package test $package"
