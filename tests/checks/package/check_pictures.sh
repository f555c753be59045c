#!/usr/bin/env bash
# Checks that the pictures committed in resources/ are the ones make_pictures.py draws now, so a
# change to the drawing cannot ship with stale icons.
#     check_pictures.sh <python> <resources folder>
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: check_pictures.sh <python> <resources folder>" >&2
    exit 2
fi
python=$1
resources=$2

work_dir=$(mktemp -d)
trap 'rm -rf "$work_dir"' EXIT

"$python" "$resources/make_pictures.py" --output "$work_dir"
stale=0
for drawn in "$work_dir"/*; do
    name=$(basename "$drawn")
    if ! cmp -s "$drawn" "$resources/$name"; then
        echo "check_pictures: resources/$name differs from what make_pictures.py draws" >&2
        stale=$((stale + 1))
    fi
done
if [ "$stale" -ne 0 ]; then
    echo "check_pictures: run python3 resources/make_pictures.py and commit the pictures" >&2
    exit 1
fi
echo "check_pictures: $(ls "$work_dir" | wc -l) pictures are up to date"
