#!/usr/bin/env bash
# Runs a test with this computer's clock as faketime's offset file says, read afresh at each
# reading, so that the test can set the clock while it runs as a correction of the
# computer's time would: only the clock of the day moves, not the monotonic one. The test
# is told the file in KESTROVA_TEST_CLOCK_FILE; it holds an offset such as "-3600s".
#
#   with_clock_file.sh TEST [ARGUMENT...]
set -euo pipefail
library=
for candidate in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
    [ -e "$candidate" ] && library=$candidate && break
done
[ -n "$library" ] || { echo "no libfaketime.so.1 (Debian's faketime)" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
echo "+0s" >"$WORK/clock"
# faketime's library is preloaded before a sanitized test's runtime, which that runtime allows.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
    LD_PRELOAD=$library${LD_PRELOAD:+:$LD_PRELOAD} FAKETIME_TIMESTAMP_FILE="$WORK/clock" FAKETIME_NO_CACHE=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 KESTROVA_TEST_CLOCK_FILE="$WORK/clock" "$@"
