#!/usr/bin/env bash
# The Windows setup as a user, and an administrator deploying it, meets it: under Wine on a
# private Xvfb display with a fresh prefix, `setup.exe /S` installs for the current user;
# started from its Start-menu shortcut the program passes the zip's checks; a second silent
# install over it works; `Uninstall.exe /S` leaves no program file, shortcut or registry key
# behind and leaves the user's months.csv as it was.
#
#   setup_wine_test.sh SETUP
set -euo pipefail
SETUP=$(realpath "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SETUP WORK
# Wine would otherwise copy the shortcuts into this machine's own menus.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
unset WINEPATH
exec "$HERE/with_wine_display.sh" "$WORK/prefix" "$HERE/setup_checks.sh"
