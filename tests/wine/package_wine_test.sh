#!/usr/bin/env bash
# The Windows package as a user meets it, under Wine on a private Xvfb display with the
# Windows platform plugin: unpacked into a fresh folder with a fresh Wine prefix and
# nothing on PATH, the window opens titled "Kestrova2019-2020" at its design size with
# every month column in view; "45秒" changes the grid; the about box appears; 当天 opens
# from the grid's menu and asks a time server of the test's on 127.0.0.1; the close
# button ends the program; a second copy shows "提示" and ends while the first stays up.
#
#   package_wine_test.sh ZIP [SCREENSHOT]
set -euo pipefail
ZIP=$(realpath "$1")
SCREENSHOT=${2:-}
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

unzip -q "$ZIP" -d "$WORK/unpacked"
PROGRAM=$(find "$WORK/unpacked" -name kestrova.exe)
export PROGRAM SCREENSHOT WORK
unset WINEPATH
exec "$HERE/with_wine_display.sh" "$WORK/prefix" "$HERE/package_checks.sh"
