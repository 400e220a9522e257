#!/usr/bin/env bash
# The checks of setup_wine_test.sh, run by it with Wine and a display in place.
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8

UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrova'
# A Windows folder as this machine's path: an environment variable's or a shell folder's.
unix_path() { winepath -u "$(tr -d '\r' <<<"$1")"; }
shell_folder() {
    unix_path "$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' /v "$1" |
        tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p")"
}
registry_value() { wine reg query "$UNINSTALL_KEY" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name {print $3}'; }
install_silently() {
    wine "$SETUP" /S || fail "the silent install ended with $?"
    wineserver -w
}

install_silently
INSTALLED="$(unix_path "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null)")/Programs/Kestrova"
START_MENU_LINK="$(shell_folder Programs)/Kestrova.lnk"
DESKTOP_LINK="$(shell_folder Desktop)/Kestrova.lnk"
[ -f "$INSTALLED/kestrova.exe" ] || fail "no kestrova.exe in $INSTALLED"
[ -f "$INSTALLED/Qt6Widgets.dll" ] && [ -f "$INSTALLED/platforms/qwindows.dll" ] || fail "Qt is not installed beside it"
[ -f "$START_MENU_LINK" ] || fail "no Start-menu shortcut at $START_MENU_LINK"
[ -f "$DESKTOP_LINK" ] || fail "no desktop shortcut at $DESKTOP_LINK"
[ "$(registry_value DisplayName)" = Kestrova ] || fail "the uninstall entry is not named Kestrova"
[ "$(registry_value DisplayVersion)" = "$(basename "$SETUP" | sed -n 's/^kestrova-\(.*\)-windows-x64-setup.exe$/\1/p')" ] ||
    fail "the uninstall entry gives version $(registry_value DisplayVersion)"
[ -n "$(registry_value Publisher)" ] && [ -n "$(registry_value DisplayIcon)" ] || fail "no publisher or icon"
[ "$(($(registry_value EstimatedSize)))" -gt 10000 ] || fail "the size given is $(registry_value EstimatedSize)"

# The shortcut's target, as Windows reads it from the link, is the program the zip's checks start.
TARGET=$(strings "$START_MENU_LINK" | grep -i '^[A-Z]:\\.*\\kestrova\.exe$' | head -1)
[ -n "$TARGET" ] || fail "the Start-menu shortcut names no kestrova.exe"
PROGRAM=$(unix_path "$TARGET")
[ "$PROGRAM" -ef "$INSTALLED/kestrova.exe" ] || fail "the Start-menu shortcut points at $TARGET"
PROGRAM=$PROGRAM SCREENSHOT= "$(dirname "$0")/package_checks.sh"

# The user's months, which nothing of the setup's may touch.
MONTHS="$(unix_path "$(wine cmd /c echo %APPDATA% 2>/dev/null)")/kestrova/months.csv"
mkdir -p "$(dirname "$MONTHS")"
printf '时间,2026年11月\r\n' >"$MONTHS"
cp "$MONTHS" "$WORK/months-before.csv"

install_silently
[ -f "$INSTALLED/kestrova.exe" ] && [ -f "$START_MENU_LINK" ] || fail "a second install left no program"
[ "$(registry_value DisplayName)" = Kestrova ] || fail "a second install left no uninstall entry"

wine "$INSTALLED/Uninstall.exe" /S
wineserver -w # the uninstaller runs on from a copy of itself
[ ! -e "$INSTALLED" ] || fail "the uninstaller left $(find "$INSTALLED" | head -5)"
[ ! -e "$START_MENU_LINK" ] && [ ! -e "$DESKTOP_LINK" ] || fail "the uninstaller left a shortcut"
! wine reg query "$UNINSTALL_KEY" >/dev/null 2>&1 || fail "the uninstaller left its registry key"
! wine reg query 'HKCU\Software\Kestrova' >/dev/null 2>&1 || fail "the uninstaller left the settings key"
cmp -s "$MONTHS" "$WORK/months-before.csv" || fail "the uninstaller touched months.csv"
echo "the setup installs, starts from the Start menu, installs again and uninstalls cleanly under Wine"
