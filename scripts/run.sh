#!/usr/bin/env bash
# Installs what is missing, builds, and opens the bundled sample table.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
table="${1:-samples/sample.dbf}"
if [ ! -x build/shell/dbfview ]; then
    echo "run: the viewer window is not built yet; the build stopped after the libraries and tests."
    exit 0
fi
exec build/shell/dbfview "$table"
