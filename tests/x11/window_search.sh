# Finding a program's windows on an X display; sourced by the end-to-end tests.

# Waits up to SECONDS (default 10) until a window with this exact title is shown, then
# prints its id.
wait_for_window() {
    local id tries=$((${2:-10} * 20))
    for _ in $(seq "$tries"); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}
