#!/usr/bin/env bash
# Takes the README's screenshots from the real program under Xvfb: the practice window after an A-Z
# run with the finger guide shown, and the records window with six weeks of sample runs.
#   scripts/screenshots.sh [build-dir, by default the test build build-test]
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "${1:-build-test}" && pwd)"
source tests/smoke/xsession.sh

prefix="$(mktemp -d)"
trap 'stop_x; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
"$build/tests/smoke/kf_dbtool" sample "$prefix/db/kf.sqlite3" "$(date +%Y/%m/%d)" 42
start_x || exit 1

# frame_shot <window id> <png>: the window with the window manager's frame.
frame_shot() {
    local l r t b
    client_geometry "$1"
    IFS=, read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    import -window root -crop "$((CW + l + r))x$((CH + t + b))+$((CX - l))+$((CY - t))" +repage "$2"
}

"$prefix/bin/keyflow" &
pid=$!
wid=$(wait_window 'Keyflow\.exe Ver2\.2\.3' 30)
activate "$wid"
xdotool mousemove --window "$wid" 615 161 click 1   # the finger guide
xdotool mousemove --window "$wid" 424 162 click 1   # the A-Z drill
until [[ "$(pixel "$wid" 120 390)" == 255,255,255 ]]; do sleep 0.1; done
# About seven seconds for the whole alphabet, a run that earns a grade.
xdotool type --delay 560 abcdefghijklmnopqrstuvwxyz
until [[ "$(pixel "$wid" 338 186)" == 255,255,128 ]]; do sleep 0.1; done
xdotool mousemove --window "$wid" 1000 640
sleep 0.3
mkdir -p docs
frame_shot "$wid" docs/practice-window.png

xdotool mousemove --window "$wid" 898 14 click 1    # the records window
rid=$(wait_window '^ 記録$' 10)
sleep 0.3
xdotool mousemove --window "$rid" 50 56 click 1 sleep 0.3 click 1 sleep 0.3 click 1 sleep 0.3 click 1 sleep 0.3 click 1
sleep 0.5
frame_shot "$rid" docs/records-window.png

xdotool mousemove --window "$rid" 408 54 click 1     # the graph of the six weeks
gid=$(wait_window '^ グラフ$' 20)
sleep 1
frame_shot "$gid" docs/graph-window.png
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "wrote docs/practice-window.png, docs/records-window.png and docs/graph-window.png"
