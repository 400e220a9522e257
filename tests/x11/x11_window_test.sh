#!/usr/bin/env bash
# Starts the real program on a private Xvfb display and checks, as a person would see it:
# the window opens at 16,15 with a 1362x807 client area, its class and icon, and shows the
# coloured submission row; the grid's context menu opens the price curves, the rise table,
# the replay and 当天 (its servers this machine's) in windows of their own, the 菜单 button (Alt+M) the same menu; a second start shows the "提示" box instead of a
# second window and ends with 0 once the box is answered, and so does a start with its
# own runtime folder and home on the same data folder; started again with three months
# of the user's, the menu opens "我的月份" listing them. Saves screenshots of the window, of
# the curves (from 46 s), of the rise table, of a replay three seconds into its round and
# of the months window.
set -euo pipefail
KESTROVA=$1
SCREENSHOT=$2
CURVES_SCREENSHOT=$3
RISE_SCREENSHOT=$4
REPLAY_SCREENSHOT=$5
MONTHS_SCREENSHOT=$6

WORK=$(mktemp -d)
chmod 700 "$WORK"
PIDS=()
cleanup() {
    local status=$?
    # What the display server said is the first thing to read when a check failed.
    if [ "$status" -ne 0 ] && [ -f "$WORK/xvfb.log" ]; then
        echo "Xvfb's log:" >&2
        cat "$WORK/xvfb.log" >&2
    fi
    # The programs first, the display they use last.
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        kill "${PIDS[i]}" 2>/dev/null || true
        wait "${PIDS[i]}" 2>/dev/null || true
    done
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "$0")/private_display.sh"
start_private_display "$WORK" || fail "no display"
PIDS+=("$XVFB_PID")
export XDG_RUNTIME_DIR="$WORK"
export XDG_DATA_HOME="$WORK/data" # no months of the caller's
export QT_QPA_PLATFORM=xcb
# xdotool and xprop read window titles in the locale's encoding; "提示" needs UTF-8.
export LC_ALL=C.UTF-8

source "$(dirname "$0")/window_search.sh"

# Retries a check for a few seconds: the program sets some window properties after mapping.
eventually() {
    for _ in $(seq 100); do "$@" && return 0; sleep 0.05; done
    return 1
}
has_class() { xprop -id "$WINDOW" WM_CLASS | grep -q '"kestrova", "kestrova"'; }
has_icon() { xprop -id "$WINDOW" _NET_WM_ICON | grep -q "Icon ("; }

small_enough() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {exit !(w <= 360 && h <= 300)}'; }

mkdir -p "$XDG_DATA_HOME/kestrova"
printf '[day]\nservers=127.0.0.1:9\n' >"$XDG_DATA_HOME/kestrova/kestrova.ini"
"$KESTROVA" &
FIRST=$!
PIDS+=("$FIRST")
WINDOW=$(wait_for_window "Kestrova2019-2020") || fail "the main window did not open"

GEOMETRY=$(xwininfo -id "$WINDOW")
WIDTH=$(awk '/Width:/ {print $2}' <<<"$GEOMETRY")
HEIGHT=$(awk '/Height:/ {print $2}' <<<"$GEOMETRY")
LEFT=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$GEOMETRY")
TOP=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$GEOMETRY")
[ "$WIDTH" = 1362 ] && [ "$HEIGHT" = 807 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1362x807"
[ "$LEFT" = 16 ] && [ "$TOP" = 15 ] || fail "window is at $LEFT,$TOP, not 16,15"

# The desktop entry's StartupWMClass names this class; the window carries the icon.
eventually has_class || fail "unexpected $(xprop -id "$WINDOW" WM_CLASS)"
eventually has_icon || fail "the window has no icon: $(xprop -id "$WINDOW" _NET_WM_ICON | head -c 200)"

sleep 0.5 # let the first paint finish
import -window "$WINDOW" "$SCREENSHOT"
ORANGE=$(convert "$SCREENSHOT" -fill black +opaque "rgb(255,69,0)" -fill white -opaque "rgb(255,69,0)" \
    -format "%[fx:int(mean*w*h)]" info:)
[ "$ORANGE" -gt 200 ] || fail "the submission row's colours are not on screen ($ORANGE pixels)"

xdotool mousemove --window "$WINDOW" 1319 298 click 1 # 46秒
# open_from_grid_menu LETTER TITLE: opens the grid's context menu and takes the command whose
# mnemonic is LETTER; prints the window titled TITLE that it opens.
open_from_grid_menu() {
    xdotool mousemove --window "$WINDOW" 300 300 click 3
    sleep 0.5
    xdotool key "$1"
    wait_for_window "$2" || fail "$2 did not open from the grid's context menu"
}
# close_with_escape WINDOW TITLE: Esc closes the windows beside the grid, which may lie over it.
close_with_escape() {
    xdotool windowfocus --sync "$1" key Escape
    for _ in $(seq 100); do xdotool search --onlyvisible --name "^$2\$" >/dev/null || break; sleep 0.05; done
}

# The menu's commands by their letters: 价格曲线 (G), 涨幅分布 (T), 当天 (D), 回放练习 (L).
CURVES=$(open_from_grid_menu g "价格曲线")
sleep 0.5
import -window "$CURVES" "$CURVES_SCREENSHOT"
close_with_escape "$CURVES" "价格曲线"

# The same menu from the 菜单 button's letter, Alt+M, anywhere in the window.
open_from_menu_button() {
    xdotool windowfocus --sync "$WINDOW" key alt+m
    sleep 0.5
    xdotool key "$1"
    wait_for_window "$2" || fail "$2 did not open from the 菜单 button"
}
RISE=$(open_from_menu_button t "涨幅分布")
sleep 0.5
import -window "$RISE" "$RISE_SCREENSHOT"
close_with_escape "$RISE" "涨幅分布"

# 当天 asks the time servers the data folder names, written before the program started:
# one of this machine's ports, so that nothing leaves it.
DAY=$(open_from_grid_menu d "当天")
eventually small_enough "$DAY" || fail "当天 is larger than 360x300: $(xwininfo -id "$DAY" | grep -E 'Width|Height')"
close_with_escape "$DAY" "当天"

REPLAY=$(open_from_grid_menu l "回放练习")
xdotool windowfocus --sync "$REPLAY" key space
sleep 3
import -window "$REPLAY" "$REPLAY_SCREENSHOT"
close_with_escape "$REPLAY" "回放练习"

"$KESTROVA" &
SECOND=$!
PIDS+=("$SECOND")
BOX=$(wait_for_window "提示") || fail "a second start showed no refusal box"
[ "$(xdotool search --onlyvisible --name '^Kestrova2019-2020$' | wc -l)" = 1 ] || fail "a second window opened"
xdotool windowfocus --sync "$BOX" key Return
for _ in $(seq 100); do kill -0 "$SECOND" 2>/dev/null || break; sleep 0.05; done
wait "$SECOND" || fail "the refused start did not end with 0"
kill -0 "$FIRST" 2>/dev/null || fail "the first copy ended too"

# A copy with a runtime folder and a home of its own but the same data folder (a shared
# profile, a second login) is refused the same way: two copies never write one months.csv.
OTHER="$WORK/other"
mkdir -m 700 "$OTHER"
XDG_RUNTIME_DIR="$OTHER" HOME="$OTHER" "$KESTROVA" &
SHARED=$!
PIDS+=("$SHARED")
BOX=$(wait_for_window "提示") || fail "a copy on the same data folder showed no refusal box"
[ "$(xdotool search --onlyvisible --name '^Kestrova2019-2020$' | wc -l)" = 1 ] ||
    fail "a second window opened on the same data folder"
xdotool windowfocus --sync "$BOX" key Return
for _ in $(seq 100); do kill -0 "$SHARED" 2>/dev/null || break; sleep 0.05; done
wait "$SHARED" || fail "the start refused for the data folder did not end with 0"

# Again with months of the user's: 我的月份 (M) lists them.
kill "$FIRST"
wait "$FIRST" 2>/dev/null || true
mkdir -p "$XDG_DATA_HOME/kestrova"
cp "$(dirname "$0")/three-months.csv" "$XDG_DATA_HOME/kestrova/months.csv"
"$KESTROVA" &
PIDS+=($!)
WINDOW=$(wait_for_window "Kestrova2019-2020") || fail "the main window did not open again"
sleep 0.5
MONTHS=$(open_from_grid_menu m "我的月份")
sleep 0.5
import -window "$MONTHS" "$MONTHS_SCREENSHOT"
close_with_escape "$MONTHS" "我的月份"
