#!/usr/bin/env bash
# Runs a command with Wine on a private Xvfb display, then stops both:
#
#   with_wine_display.sh WINEPREFIX COMMAND...
#
# The prefix is made on first use, with the fonts the program names on Windows ("Tahoma",
# "微软雅黑") replaced by installed ones, so screenshots read as on Windows. WINEPATH, if
# set by the caller, reaches every program Wine starts.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
WORK=$(mktemp -d)
XVFB=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -z "$XVFB" ] || { kill "$XVFB" 2>/dev/null || true; wait "$XVFB" 2>/dev/null || true; }
    rm -rf "$WORK"
}
trap cleanup EXIT

source "$(dirname "$0")/../x11/private_display.sh"
start_private_display "$WORK"
XVFB=$XVFB_PID

# A new prefix, with the font replacements; what Wine said goes to a log, shown when a step
# fails. Under a full load Wine's first start may fail: the prefix is tried once more.
prepare_prefix() {
    local log="$WORK/prefix.log"
    wineboot --init >"$log" 2>&1 || { echo "wineboot --init failed for $WINEPREFIX:" >&2; tail -20 "$log" >&2; return 1; }
    for font in Tahoma "Microsoft YaHei" "微软雅黑"; do
        case "$font" in Tahoma) replacement="DejaVu Sans" ;; *) replacement="WenQuanYi Micro Hei" ;; esac
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /d "$replacement" /f >>"$log" 2>&1 ||
            { echo "wine reg add ($font) failed for $WINEPREFIX:" >&2; tail -20 "$log" >&2; return 1; }
    done
    wineserver -w
    touch "$WINEPREFIX/.kestrova-fonts"
}
if [ ! -f "$WINEPREFIX/.kestrova-fonts" ]; then
    prepare_prefix || {
        echo "trying the prefix once more" >&2
        wineserver -k 2>/dev/null || true
        prepare_prefix
    }
fi
"$@"
