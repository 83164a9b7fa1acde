#!/usr/bin/env bash
# Installs what the viewer's build needs if it is missing, builds the viewer
# alone (the program and its translations: the tests, benchmarks and fuzzers
# wait for the test command), and opens the bundled sample table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh viewer
bash scripts/build.sh build -- dbfview
table="${1:-samples/sample.dbf}"
exec build/shell/dbfview "$table"
