#!/usr/bin/env bash
# The layers as the picture of the libraries draws them (docs/targets.dot, which
# targets_picture_check keeps true to the build): the core, the storage and the middle
# layer link no window library and nothing of Qt but its Core, which the picture leaves out.
set -euo pipefail
DOT=$1/docs/targets.dot
node() { sed -n "s/^ *\"\\(node[0-9]*\\)\" \\[ label = \"$1\".*/\\1/p" "$DOT"; }
failed=0
for lower in kestrova_data kestrova_core kestrova_storage kestrova_model; do
    id=$(node "$lower")
    [ -n "$id" ] || { echo "$lower is not in $DOT" >&2; failed=1; continue; }
    while read -r target; do
        case "$target" in
        kestrova_data | kestrova_core | kestrova_storage | kestrova_source_root) ;;
        *) echo "$lower links $target: below the windows only the core, the storage and Qt Core" >&2; failed=1 ;;
        esac
    done < <(sed -n "s/^ *\"$id\" -> \"node[0-9]*\".*\\/\\/ $lower -> \\(.*\\)$/\\1/p" "$DOT")
done
exit $failed
