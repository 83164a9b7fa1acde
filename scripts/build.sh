#!/usr/bin/env bash
# Configures and builds into build/ (or the directory given as $1), with the
# CMake arguments that follow; after "--", only the targets named there.
# Usage: scripts/build.sh [DIR] [CMAKE_ARG...] [-- TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
args=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    args+=("$1")
    shift
done
shift || true
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
