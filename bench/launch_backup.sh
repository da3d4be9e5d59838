#!/usr/bin/env bash
# Whether the day's backup delays the window: launch to map on a history of 100 000 runs with their
# letters, with today's copy already made ("history") and with the copy due ("backup"), against the
# shipped database ("keyflow"); then one launch left running until the checked copy is in place.
#   bench/launch_backup.sh <build-dir> [runs]
set -uo pipefail
build="$(cd "$1" && pwd)"
runs="${2:-21}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tests/smoke/xsession.sh"

prefix="$(mktemp -d)"
big="$(mktemp -d)"
trap 'stop_x; rm -rf "$prefix" "$big"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake --install "$build" --prefix "$big" >/dev/null
"$build/bench/bench_backup" --fill "$big/db/kf.sqlite3" 100000 || exit 1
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
: >"$prefix/backup.txt"
: >"$prefix/history.txt"
today="kf-$(date +%Y%m%d).sqlite3"
for _ in $(seq "$runs"); do
    # The long history with today's copy made, then with the copy due.
    mkdir -p "$big/db/backup" && : >"$big/db/backup/$today"
    measure 'Keyflow\.exe' "$big/bin/keyflow" >>"$prefix/history.txt"
    rm -rf "$big/db/backup"
    measure 'Keyflow\.exe' "$big/bin/keyflow" >>"$prefix/backup.txt"
    measure 'Keyflow\.exe' "$prefix/bin/keyflow" >>"$prefix/keyflow.txt"
done
for name in keyflow history backup; do
    ms=$(cut -d' ' -f1 "$prefix/$name.txt" | median)
    kib=$(cut -d' ' -f2 "$prefix/$name.txt" | median)
    printf "%-8s median launch-to-map %6s ms   median RSS %6.1f MiB   (%s runs)\n" "$name" "$ms" "$(awk -v k="$kib" "BEGIN {print k / 1024}")" "$runs"
done

# One more launch on the long history, left running until the day's copy is in place.
rm -rf "$big/db/backup"
copy="$big/db/backup/$today"
t0=$(date +%s%N)
"$big/bin/keyflow" >/dev/null 2>&1 &
pid=$!
until xdotool search --onlyvisible --name 'Keyflow\.exe' >/dev/null 2>&1; do sleep 0.002; done
t1=$(date +%s%N)
for _ in $(seq 3000); do [[ -f "$copy" ]] && break; sleep 0.02; done
t2=$(date +%s%N)
kill -KILL "$pid"
wait "$pid" 2>/dev/null
if [[ -f "$copy" ]]; then
    echo "backup: window mapped $(((t1 - t0) / 1000000)) ms after launch, the checked copy in place after $(((t2 - t0) / 1000000)) ms"
else
    echo "backup: no copy was made"
fi
