#!/usr/bin/env bash
# The layers as the picture of the libraries draws them (docs/targets.dot, which
# targets_picture_check keeps true to the build). Below the windows nothing links a window
# library or any of Qt but its Core, which the picture leaves out, and the plain C++ core
# points down only: the formats and text sit on the data, the grid and the auction on the
# formats, the clock on the auction.
set -euo pipefail
DOT=$1/docs/targets.dot
node() { sed -n "s/^ *\"\\(node[0-9]*\\)\" \\[ label = \"$1\".*/\\1/p" "$DOT"; }
# What each lower library may link, beside kestrova_source_root.
declare -A MAY_LINK=(
    [kestrova_data]=""
    [kestrova_formats]="kestrova_data"
    [kestrova_grid]="kestrova_formats kestrova_data"
    [kestrova_auction]="kestrova_formats kestrova_data"
    [kestrova_clock]="kestrova_auction kestrova_formats kestrova_data"
    [kestrova_storage]=""
    [kestrova_model]="kestrova_auction kestrova_clock kestrova_formats kestrova_grid kestrova_data kestrova_storage"
)
failed=0
for lower in "${!MAY_LINK[@]}"; do
    id=$(node "$lower")
    [ -n "$id" ] || { echo "$lower is not in $DOT" >&2; failed=1; continue; }
    while read -r target; do
        case " ${MAY_LINK[$lower]} kestrova_source_root " in
        *" $target "*) ;;
        *) echo "$lower links $target: it may link only Qt Core${MAY_LINK[$lower]:+ and $(echo ${MAY_LINK[$lower]})}" >&2; failed=1 ;;
        esac
    done < <(sed -n "s/^ *\"$id\" -> \"node[0-9]*\".*\\/\\/ $lower -> \\(.*\\)$/\\1/p" "$DOT")
done
exit $failed
