#!/usr/bin/env bash
# Installs what is missing, checks that every source is formatted, builds with
# warnings as errors, and runs every test through CTest; then the same tests
# again in an AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/),
# and each fuzzer for a minute on its corpus (build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
# Every build here, the fuzzers' too, treats a warning as an error.
export DBFVIEW_WERROR=ON
bash scripts/build.sh build -DDBFVIEW_WERROR=ON
log=$(mktemp)
trap 'rm -f "$log"' EXIT
(cd build && ctest --output-on-failure --timeout 300 -j "$(nproc)") | tee -a "$log"

echo "== sanitized build"
bash scripts/build.sh build-asan -DDBFVIEW_SANITIZE=ON -DDBFVIEW_WERROR=ON
# Leaks are checked everywhere; only those inside the font and display libraries
# Qt loads are suppressed (the list is in tests/lsan.supp).
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The package test installs its build onto this machine: that is the normal
# build's, since a sanitized program is never what ships.
(cd build-asan && ctest --output-on-failure --timeout 600 -j "$(nproc)" -E '^package_') | tee -a "$log"

echo "== fuzzers"
bash fuzz/run.sh 60

# One closing line for both CTest runs (the fuzz runs above fail the script on a finding).
passed=$(sed -nE 's/^100% tests passed, 0 tests failed out of ([0-9]+)$/\1/p' "$log" | awk '{ s += $1 } END { print s + 0 }')
echo "tests: $passed passed, 0 failed"
