# A private Xvfb display for the end-to-end tests; sourced, not run.

# start_private_display WORK: starts Xvfb, exports DISPLAY once the display answers a client
# and sets XVFB_PID. Its messages go to WORK/xvfb.log. -noreset keeps the display as it is
# when its last client leaves: otherwise the server resets then, and a program started in
# that moment cannot connect.
start_private_display() {
    local work=$1
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb gave no display within 10 s" >&2; stop_private_display; return 1; }
    export DISPLAY=":$(cat "$work/display")"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "display $DISPLAY does not answer within 10 s" >&2
    stop_private_display
    return 1
}

stop_private_display() {
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
}
