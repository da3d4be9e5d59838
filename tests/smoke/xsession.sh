# Sourced by the real-window scripts: a private X display with a window manager, as a desktop has.
# Under a bare X server no window ever becomes active, so a window manager is part of the set-up.

start_x() {
    # Xvfb picks a free display itself and names it, so that parallel sessions never collide.
    local numberfile
    numberfile="$(mktemp)"
    # -noreset: the server would otherwise reset when the probe below disconnects, and a client that
    # connects during the reset, the window manager among them, is refused.
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$numberfile" 2>/dev/null &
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
    WM_LOG="$(mktemp)"
    openbox >"$WM_LOG" 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    if ! kill -0 "$WM_PID" 2>/dev/null; then
        echo "the window manager did not start on $DISPLAY:" >&2
        cat "$WM_LOG" >&2
        return 1
    fi
}

stop_x() {
    kill "${WM_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
    wait "${WM_PID:-}" "${XVFB_PID:-}" 2>/dev/null || true
    rm -f "${WM_LOG:-}"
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

# wait_exit <pid> [seconds]: waits for a child of the calling shell to end and sets EXIT_STATUS to
# its status, or to 124 when it still runs at the limit. Call it in the shell that started the child,
# never inside $(...): a subshell cannot reap the child, and bash then reports -1.
wait_exit() {
    local pid="$1" limit="${2:-10}"
    EXIT_STATUS=124
    for _ in $(seq $((limit * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && return 1
    wait "$pid"
    EXIT_STATUS=$?
    return 0
}

# activate <window id>: makes the window the active one through the window manager and waits until it
# also holds the keyboard focus, so that real key events reach it. Fails after about five seconds.
activate() {
    local id="$1"
    for _ in $(seq 50); do
        xdotool windowactivate --sync "$id" >/dev/null 2>&1
        if [[ "$(xdotool getactivewindow 2>/dev/null)" == "$id" && "$(xdotool getwindowfocus 2>/dev/null)" == "$id" ]]; then
            return 0
        fi
        sleep 0.1
    done
    echo "window $id did not become active: active $(xdotool getactivewindow 2>&1), focus $(xdotool getwindowfocus 2>&1), window manager $(kill -0 "${WM_PID:-0}" 2>/dev/null && echo running || echo gone)" >&2
    cat "${WM_LOG:-/dev/null}" >&2
    return 1
}

# press_in <window id> <key>: a real key press and release in the window, once it is active and focused.
press_in() {
    activate "$1" || return 1
    xdotool key --clearmodifiers "$2"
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

# client_geometry <window id>: sets CX, CY (the client area's top left on the screen), CW and CH. xwininfo
# is asked, since xdotool counts a reparenting window manager's frame offset twice.
client_geometry() {
    local info
    info="$(xwininfo -id "$1")"
    CX=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    CY=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    CW=$(sed -n 's/^ *Width: *//p' <<<"$info")
    CH=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# pixel <window id> <x> <y>: the colour of the screen at a point of the window's client area, as
# "r,g,b" (0 to 255), read from a screenshot of the whole screen.
pixel() {
    client_geometry "$1"
    import -window root -crop "1x1+$((CX + $2))+$((CY + $3))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1
}
