#!/usr/bin/env bash
# Fails when a C++ source is not as clang-format writes it under .clang-format,
# or a CMake file not as cmake-format writes it under .cmake-format.yaml.
# The versions are pinned: another release formats some lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || { echo "check-format: $format is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
mapfile -t files < <(find text table cells sort writers model grid window shell tests bench fuzz \
    -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
if ! "$format" --dry-run --Werror "${files[@]}"; then
    echo "check-format: the files above are not formatted; run: $format -i FILE..." >&2
    exit 1
fi
cmake_format=cmake-format
command -v "$cmake_format" >/dev/null || { echo "check-format: $cmake_format is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
mapfile -t cmake_files < <(find . \( -name '.git' -o -name 'build*' \) -prune -o -type f \
    \( -name CMakeLists.txt -o -name '*.cmake' \) -print | sort)
if ! "$cmake_format" --check "${cmake_files[@]}"; then
    echo "check-format: the CMake files above are not formatted; run: $cmake_format -i FILE..." >&2
    exit 1
fi
echo "check-format: ${#files[@]} sources and ${#cmake_files[@]} CMake files formatted"
