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

if [ ! -f "$WINEPREFIX/.kestrova-fonts" ]; then
    wineboot --init >/dev/null 2>&1
    for font in Tahoma "Microsoft YaHei" "微软雅黑"; do
        case "$font" in Tahoma) replacement="DejaVu Sans" ;; *) replacement="WenQuanYi Micro Hei" ;; esac
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /d "$replacement" /f >/dev/null 2>&1
    done
    wineserver -w
    touch "$WINEPREFIX/.kestrova-fonts"
fi
"$@"
