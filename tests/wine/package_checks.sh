#!/usr/bin/env bash
# The checks of package_wine_test.sh, run by it with Wine and a display in place.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8 # window titles are read in the locale's encoding

PIDS=()
cleanup() { for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

source "$(dirname "$0")/../x11/window_search.sh"
gone() { for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done; return 1; }
# Clicks a point of the window's client area, in design pixels.
click() { xdotool mousemove --window "$WINDOW" "$1" "$2" click 1; sleep 1; }
shot() { import -window "$WINDOW" "$1"; }
# Pixels that differ between two screenshots inside a rectangle (WxH+X+Y).
changed_in() {
    convert "$1" "$2" -crop "$3" +repage -compose difference -composite -threshold 0 \
        -format "%[fx:int(mean*w*h)]" info:
}

# 当天's one time server is a listener of this test's on 127.0.0.1, which notes the first
# request it gets: the packaged time check's module and Qt Network loaded and asked it.
DATA=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")/kestrova
mkdir -p "$DATA"
PORT=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '[day]\nservers=127.0.0.1:%s\n' "$PORT" >"$DATA/kestrova.ini"
python3 -c 'import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", int(sys.argv[1])))
s.settimeout(120)
data, _ = s.recvfrom(100)
open(sys.argv[2], "w").write(str(len(data)))' "$PORT" "$WORK/asked" &
PIDS+=($!)

cd "$(dirname "$PROGRAM")"
wine "$PROGRAM" &
FIRST=$!
PIDS+=("$FIRST")
WINDOW=$(wait_for_window "Kestrova2019-2020" 30) || fail "the main window did not open"
sleep 2 # the first paint
GEOMETRY=$(xwininfo -id "$WINDOW")
WIDTH=$(awk '/Width:/ {print $2}' <<<"$GEOMETRY")
HEIGHT=$(awk '/Height:/ {print $2}' <<<"$GEOMETRY")
[ "$WIDTH" = 1362 ] && [ "$HEIGHT" = 807 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1362x807"

shot "$WORK/before.png"
[ -z "$SCREENSHOT" ] || cp "$WORK/before.png" "$SCREENSHOT"
# The 24th month column ends at 1 + 70 + 24 * 50 = 1271, inside the grid's 1275: the
# last header "12月" is drawn where the design puts it, and no scroll bar lies along the
# grid's bottom edge. A scroll bar's arrow (dark) would sit in the grid's bottom right
# corner, inside the 24th column, which the built-in months leave empty: only white cells
# and light grid lines are there however tall the rows are drawn, where the bottom row's
# text, further left, moves with the rows' height and the fonts installed.
dark_in() {
    convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -negate -format "%[fx:int(mean*w*h)]" info:
}
[ "$(dark_in "$WORK/before.png" 48x16+1222+2)" -gt 10 ] || fail "the last month header is not at its design place"
[ "$(dark_in "$WORK/before.png" 34x36+1240+733)" -lt 5 ] || fail "a scroll bar covers the grid"

click $((1282 + 37)) $((260 + 12)) # 45秒
shot "$WORK/after.png"
[ "$(changed_in "$WORK/before.png" "$WORK/after.png" 1275x769+1+0)" -gt 1000 ] || fail "45秒 did not change the grid"
[ "$(changed_in "$WORK/before.png" "$WORK/after.png" 1200x30+0+775)" = 0 ] || fail "45秒 changed the bottom strip"

click $((1201 + 37)) $((775 + 12)) # 关于
ABOUT=$(wait_for_window "信息") || fail "the about box did not appear"
xdotool windowfocus --sync "$ABOUT" key Return
sleep 1

xdotool mousemove --window "$WINDOW" 300 300 click 3 # the grid's menu, whose last entry is 当天…
sleep 1
xdotool key Up Return
DAY=$(wait_for_window "当天" 30) || fail "当天 did not open from the grid's menu"
for _ in $(seq 100); do [ -s "$WORK/asked" ] && break; sleep 0.1; done
[ "$(cat "$WORK/asked" 2>/dev/null)" = 48 ] || fail "当天 asked its time server nothing: the time check did not load"
xdotool windowfocus --sync "$DAY" key Escape
sleep 1

wine "$PROGRAM" &
SECOND=$!
PIDS+=("$SECOND")
BOX=$(wait_for_window "提示" 30) || fail "a second start showed no refusal box"
xdotool windowfocus --sync "$BOX" key Return
gone "$SECOND" || fail "the refused copy did not end"
wait "$SECOND" || fail "the refused copy did not end with status 0"
kill -0 "$FIRST" 2>/dev/null || fail "the first copy ended too"

click $((1282 + 37)) $((775 + 12)) # 关闭
gone "$FIRST" || fail "the close button did not end the program"
wait "$FIRST" || fail "the program did not end with status 0"
echo "the package runs under Wine: window, 45秒, about box, 当天 and its time check, second copy, close"
