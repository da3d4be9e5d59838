# Sourced by the real-window scripts: a private X display with a window manager, as a desktop has.
# Under a bare X server no window ever becomes active, so a window manager is part of the set-up.

start_x() {
    # Xvfb picks a free display itself and names it, so that parallel sessions never collide.
    local numberfile
    numberfile="$(mktemp)"
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$numberfile" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [[ -s "$numberfile" ]] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n 1 "$numberfile")"
    rm -f "$numberfile"
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
}

stop_x() {
    kill "${WM_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
    wait "${WM_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
}

# wait_window <title regex> [seconds]: prints the id of the first visible window with that title.
wait_window() {
    local title="$1" limit="${2:-20}" id
    for _ in $(seq $((limit * 10))); do
        id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# wait_exit <pid> [seconds]: waits for the process and prints its exit status; 124 on time-out.
wait_exit() {
    local pid="$1" limit="${2:-10}"
    for _ in $(seq $((limit * 10))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            echo $?
            return 0
        fi
        sleep 0.1
    done
    echo 124
}

# outer_size <window id>: the size with the window manager's frame, "WxH".
outer_size() {
    local id="$1" w h extents l r t b
    eval "$(xdotool getwindowgeometry --shell "$id")"
    w=$WIDTH
    h=$HEIGHT
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    if [[ -n "$extents" ]]; then
        IFS=, read -r l r t b <<<"$extents"
        w=$((w + l + r))
        h=$((h + t + b))
    fi
    echo "${w}x${h}"
}
