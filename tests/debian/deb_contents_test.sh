#!/usr/bin/env bash
# The Debian package holds exactly the program, its time check's module in its private
# folder, its desktop entry, icon and metainfo under /usr with its copyright and changelog, and depends on what the program needs to start and
# show Chinese: Qt's libraries (read from the binary), Qt's platform plugins and a Chinese
# font; Qt's Chinese translation is recommended.
#
#   deb_contents_test.sh DEB VERSION
set -euo pipefail
DEB=$1
VERSION=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

expected="/usr/bin/kestrova
/usr/lib/kestrova/modules/kestrova-time-check.so
/usr/share/applications/org.kestrova.Kestrova.desktop
/usr/share/doc/kestrova/changelog.gz
/usr/share/doc/kestrova/copyright
/usr/share/icons/hicolor/scalable/apps/org.kestrova.Kestrova.svg
/usr/share/metainfo/org.kestrova.Kestrova.metainfo.xml"
files=$(dpkg-deb --fsys-tarfile "$DEB" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort)
[ "$files" = "$expected" ] || fail "the package holds:
$files"
dpkg-deb --fsys-tarfile "$DEB" | tar -tv ./usr/bin/kestrova | grep -q '^-rwxr-xr-x root/root' ||
    fail "the program is not an executable owned by root"

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = kestrova ] && [ "$(field Version)" = "$VERSION" ] && [ "$(field Architecture)" = amd64 ] ||
    fail "the package is $(field Package) $(field Version) $(field Architecture)"
depends=$(field Depends)
for needed in 'libqt6widgets6 (>= ' 'libqt6network6 (>= ' 'libqt6gui6 (>= ' 'libqt6core6 (>= ' 'libc6 (>= ' 'libstdc++6 (>= ' \
    'qt6-qpa-plugins' 'fonts-noto-cjk | fonts-wqy-microhei'; do
    grep -qF "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
[ "$(field Recommends)" = qt6-translations-l10n ] || fail "Recommends is $(field Recommends)"
[ "$(dpkg-deb -f "$DEB" Maintainer | grep -c '<.*@.*>')" = 1 ] || fail "no maintainer address"
echo "the package's files and dependencies are as expected"
