#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints which folder of src/ includes which, with the number of includes: "12 ai -> battle/turns".
# Usage: tools/include-graph.sh [checkout]   (default: this one)
cd "${1:-$(dirname "$0")/..}" || exit 1
find src -name '*.cpp' -o -name '*.h' | while read -r file; do
    from=$(dirname "$file" | sed 's#^src/*##')
    [ -z "$from" ] && from=.
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | while read -r header; do
        to=$(dirname "$header")
        [ "$to" = . ] && continue
        [ -d "src/$to" ] || continue
        [ "$to" != "$from" ] && echo "$from -> $to"
    done
done | sort | uniq -c | sort -k2
