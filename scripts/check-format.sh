#!/usr/bin/env bash
# Fails when a C++ source is not as clang-format writes it under .clang-format.
# The version is pinned: another release formats some lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || { echo "check-format: $format is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
mapfile -t files < <(find text table cells grid window shell tests bench fuzz \
    -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
if ! "$format" --dry-run --Werror "${files[@]}"; then
    echo "check-format: the files above are not formatted; run: $format -i FILE..." >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
