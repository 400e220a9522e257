#!/usr/bin/env bash
# Installs a build into a staging folder and checks what a desktop finds there: the
# program, a valid desktop entry, the icon, and valid AppStream metainfo; and the time
# check's module where the program looks for it, in its private folder.
set -euo pipefail
BUILD=$1
VERSION=$2
ID=$3
STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$STAGE" cmake --install "$BUILD" --prefix /usr >/dev/null
ROOT="$STAGE/usr"

for file in bin/kestrova "share/applications/$ID.desktop" "share/metainfo/$ID.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$ID.svg"; do
    [ -f "$ROOT/$file" ] || fail "$file was not installed"
done
[ -x "$ROOT/bin/kestrova" ] || fail "bin/kestrova is not executable"
[ -f "$ROOT/lib/kestrova/modules/kestrova-time-check.so" ] || fail "the time check's module was not installed"
# The program's texts are UTF-16.
strings -el "$ROOT/bin/kestrova" | grep -qF "/../lib/kestrova/modules/" ||
    fail "the program does not look in lib/kestrova/modules"

# desktop-file-validate 0.26 predates SingleMainWindow (desktop entry 1.5); nothing else may fail.
problems=$(desktop-file-validate "$ROOT/share/applications/$ID.desktop" | grep -v '"SingleMainWindow"' || true)
[ -z "$problems" ] || fail "desktop entry: $problems"
grep -qx "SingleMainWindow=true" "$ROOT/share/applications/$ID.desktop" || fail "SingleMainWindow missing"

appstreamcli validate --no-net "$ROOT/share/metainfo/$ID.metainfo.xml" >/dev/null ||
    fail "metainfo: $(appstreamcli validate --no-net --explain "$ROOT/share/metainfo/$ID.metainfo.xml")"
grep -q "<release version=\"$VERSION\"" "$ROOT/share/metainfo/$ID.metainfo.xml" ||
    fail "metainfo does not name release $VERSION"

