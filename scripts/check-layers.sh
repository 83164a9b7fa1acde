#!/usr/bin/env bash
# Checks that every include of a room's sources points down: a room includes
# only the rooms below it (and itself), and names each header with its folder.
# Fails naming the file, the line and the include that points up or sideways.
# The arrows, the README's too (each room may reach what its arrows reach):
#   shell   -> window
#   window  -> grid, model, writers, index, table, cells, sort, text
#   writers -> model, table, text
#   model   -> table, cells, sort, text
#   index   -> table, text
#   grid    -> cells, text
#   sort    -> cells, text
#   table   -> text
#   cells   -> text
#   text    -> nothing
# Usage: scripts/check-layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A arrows=(
    [shell]="window"
    [window]="grid model writers index table cells sort text"
    [writers]="model table text"
    [model]="table cells sort text"
    [index]="table text"
    [grid]="cells text"
    [sort]="cells text"
    [table]="text"
    [cells]="text"
    [text]=""
)

# below ROOM: the rooms ROOM may include, following the arrows down, each
# with a blank before and after it.
below() {
    local seen=" " todo room
    read -r -a todo <<<"${arrows[$1]}"
    while [ ${#todo[@]} -gt 0 ]; do
        room=${todo[0]}
        todo=("${todo[@]:1}")
        case "$seen" in *" $room "*) continue ;; esac
        seen+="$room "
        local more
        read -r -a more <<<"${arrows[$room]}"
        todo+=("${more[@]}")
    done
    echo "$seen"
}

status=0
checked=0
for room in "${!arrows[@]}"; do
    [ -d "$room" ] || continue
    allowed="$(below "$room")$room "
    while IFS= read -r file; do
        checked=$((checked + 1))
        # Each quoted include: its line number and the header named.
        while IFS=: read -r line header; do
            target=${header%%/*}
            if [ "$target" = "$header" ]; then
                echo "check-layers: $file:$line: #include \"$header\" names no room" >&2
                status=1
            elif [[ $allowed != *" $target "* ]]; then
                echo "check-layers: $file:$line: #include \"$header\": $room may not include $target" >&2
                status=1
            fi
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$file" |
            sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1:\2/')
    done < <(find "$room" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
done
[ "$status" -eq 0 ] && echo "check-layers: $checked files include only rooms below them"
exit "$status"
