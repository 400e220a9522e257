#!/usr/bin/env bash
# Runs a test against a real time server of this machine's: chronyd serving its own clock on
# a free UDP port of 127.0.0.1 (local stratum, no control of the clock, no privileges: as
# nobody when started as root), with the test's clock shifted by faketime. The test is told
# the server in KESTROVA_TEST_TIME_SERVER and the shift in KESTROVA_TEST_CLOCK_SHIFT.
#
#   with_time_server.sh SHIFT TEST [ARGUMENT...]     SHIFT in seconds: +5.0, -2.5
# chronyd is $KESTROVA_CHRONYD, else the one scripts/test unpacked into the cache, else the
# one on the PATH.
set -euo pipefail
SHIFT=$1
shift
unpacked=$(ls -d "${KESTROVA_CACHE:-$HOME/.cache/kestrova}"/chrony-*/usr/sbin/chronyd 2>/dev/null | tail -1)
CHRONYD=${KESTROVA_CHRONYD:-${unpacked:-$(command -v chronyd || echo /usr/sbin/chronyd)}}
[ -x "$CHRONYD" ] || { echo "no chronyd at $CHRONYD (scripts/test unpacks one)" >&2; exit 1; }
command -v faketime >/dev/null || { echo "no faketime (Debian's faketime)" >&2; exit 1; }

WORK=$(mktemp -d)
chmod a+rwx "$WORK" # chronyd's files, as nobody
SERVER=
trap '[ -z "$SERVER" ] || kill "$SERVER" 2>/dev/null; wait; rm -rf "$WORK"' EXIT

free_port() {
    python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# True once a server on port $1 answers a client's request.
answers() {
    python3 - "$1" <<'PY'
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.settimeout(0.2)
s.sendto(bytes([0x23]) + bytes(47), ("127.0.0.1", int(sys.argv[1])))
try:
    sys.exit(0 if len(s.recv(100)) >= 48 else 1)
except OSError:
    sys.exit(1)
PY
}

PORT=$(free_port)
cat >"$WORK/chrony.conf" <<CONF
port $PORT
bindaddress 127.0.0.1
allow 127.0.0.1
local stratum 8
cmdport 0
pidfile $WORK/chronyd.pid
driftfile $WORK/drift
CONF
unprivileged=()
user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
    user=nobody
    unprivileged=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    cp "$CHRONYD" "$WORK/chronyd" # where nobody may run it
    CHRONYD=$WORK/chronyd
fi
"${unprivileged[@]}" "$CHRONYD" -d -x -U -u "$user" -f "$WORK/chrony.conf" >"$WORK/chronyd.log" 2>&1 &
SERVER=$!
for _ in $(seq 50); do
    answers "$PORT" && break
    kill -0 "$SERVER" 2>/dev/null || { cat "$WORK/chronyd.log" >&2; exit 1; }
    sleep 0.1
done
answers "$PORT" || { echo "chronyd never answered on 127.0.0.1:$PORT" >&2; cat "$WORK/chronyd.log" >&2; exit 1; }

# faketime preloads its library before a sanitized test's runtime, which that runtime allows.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
    KESTROVA_TEST_TIME_SERVER=127.0.0.1:$PORT KESTROVA_TEST_CLOCK_SHIFT=$SHIFT faketime -f "${SHIFT}s" "$@"
