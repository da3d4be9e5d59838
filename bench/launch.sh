#!/usr/bin/env bash
# Time from launch until the window is mapped, and resident memory then: the installed program
# against a bare Qt Widgets window with as many widgets, in one run on one machine.
#   bench/launch.sh <build-dir> [runs]
set -uo pipefail
build="$(cd "$1" && pwd)"
runs="${2:-21}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tests/smoke/xsession.sh"

prefix="$(mktemp -d)"
trap 'stop_x; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
start_x || exit 1

# measure <title> <command...>: prints "milliseconds rss_kib" for one launch.
measure() {
    local title="$1"
    shift
    local t0 t1 pid rss
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        sleep 0.002
    done
    t1=$(date +%s%N)
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    sleep 0.2
    echo "$(((t1 - t0) / 1000000)) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

: >"$prefix/keyflow.txt"
: >"$prefix/minimal.txt"
: >"$prefix/japanese.txt"
for _ in $(seq "$runs"); do
    measure 'Keyflow\.exe' "$prefix/bin/keyflow" >>"$prefix/keyflow.txt"
    measure 'minimal window' "$build/bench/bench_minimal_window" >>"$prefix/minimal.txt"
    measure 'minimal window' "$build/bench/bench_minimal_window" --japanese >>"$prefix/japanese.txt"
done
# "japanese" is the bare window with the practice window's Japanese texts and fonts.
for name in keyflow minimal japanese; do
    ms=$(cut -d' ' -f1 "$prefix/$name.txt" | median)
    kib=$(cut -d' ' -f2 "$prefix/$name.txt" | median)
    printf "%-8s median launch-to-map %6s ms   median RSS %6.1f MiB   (%s runs)\n" "$name" "$ms" "$(awk -v k="$kib" "BEGIN {print k / 1024}")" "$runs"
done
