#!/usr/bin/env bash
# Takes the README's screenshots from the real program under Xvfb: the practice window during an
# A-Z drill with the finger guide shown, and the records window with three weeks of sample runs.
#   scripts/screenshots.sh [build-dir, by default the test build build-test]
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "${1:-build-test}" && pwd)"
source tests/smoke/xsession.sh

prefix="$(mktemp -d)"
trap 'stop_x; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
"$build/tests/smoke/kf_dbtool" sample "$prefix/db/kf.sqlite3" "$(date +%Y/%m/%d)" 40
start_x || exit 1

"$prefix/bin/keyflow" &
pid=$!
wid=$(wait_window 'Keyflow\.exe Ver2\.2\.3' 30)
sleep 0.5
activate "$wid"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --window "$wid" 615 161 click 1   # the finger guide
xdotool mousemove --window "$wid" 424 162 click 1   # the A-Z drill
sleep 0.2
xdotool type --delay 80 abcdefg
xdotool mousemove --window "$wid" 1000 640
sleep 0.3
mkdir -p docs
import -window root -crop 1024x650+$((X - 1 > 0 ? X - 1 : 0))+0 docs/practice-window.png

xdotool mousemove --window "$wid" 898 14 click 1    # the records window
rid=$(wait_window '^ 記録$' 10)
sleep 0.3
xdotool mousemove --window "$rid" 50 56 click 1 sleep 0.3 click 1
sleep 0.5
import -window "$rid" -frame docs/records-window.png
kill "$pid"
echo "wrote docs/practice-window.png and docs/records-window.png"
