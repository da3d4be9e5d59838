#!/usr/bin/env bash
# The day's first start, with its backup: launch to window mapped and peak memory on a history of
# 100 000 runs with their letters whose copy for today is due, against the bare window with the
# practice window's Japanese texts and fonts (the floor), in one interleaved batch on one display.
# The peak is read again once the copy has had time to be made, checked and put in place; each
# launch says whether it was. Then one launch left running until the checked copy is in place.
#   bench/launch_backup.sh <build-dir> [runs] [idle-ms]
set -uo pipefail
build="$(cd "$1" && pwd)"
runs="${2:-11}"
idle_ms="${3:-8000}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tests/smoke/xsession.sh"

work="$(mktemp -d)"
big="$work/keyflow"
trap 'stop_x; rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$big" >/dev/null
"$build/bench/bench_backup" --fill "$big/db/kf.sqlite3" 100000 || exit 1
QT_QPA_PLATFORM=offscreen "$build/bench/bench_window_texts" >"$work/texts.tsv" 2>/dev/null
start_x || exit 1

today="kf-$(date +%Y%m%d).sqlite3"
names=(keyflow japanese)
command_of() {
    case "$1" in
    keyflow) echo "$big/bin/keyflow" ;;
    japanese) echo "$build/bench/bench_minimal_window --japanese $work/texts.tsv" ;;
    esac
}

: >"$work/keyflow.txt"
: >"$work/japanese.txt"
made=0
for run in $(seq "$runs"); do
    for k in 0 1; do
        name="${names[$(((run + k) % 2))]}"
        # No copy yet: this is the day's first start.
        rm -rf "$big/db/backup"
        home="$(mktemp -d "$work/home.XXXXXX")"
        runtime="$(mktemp -d "$work/runtime.XXXXXX")"
        chmod 700 "$runtime"
        # shellcheck disable=SC2046
        HOME="$home" XDG_RUNTIME_DIR="$runtime" "$build/bench/bench_mapwait" "$idle_ms" $(command_of "$name") \
            >>"$work/$name.txt"
        [[ "$name" == keyflow && -f "$big/db/backup/$today" ]] && made=$((made + 1))
        rm -rf "$home" "$runtime"
        sleep 0.2
    done
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
column() { cut -d' ' -f"$2" "$work/$1.txt" | median; }

floor_ms=$(column japanese 1)
floor_hwm=$(column japanese 4)
printf "%-9s %9s %7s %12s %14s %7s\n" program "map ms" "× jp" "HWM@map MiB" "HWM@idle MiB" "× jp"
for name in "${names[@]}"; do
    awk -v n="$name" -v ms="$(column "$name" 1)" -v fm="$floor_ms" -v h="$(column "$name" 2)" \
        -v ih="$(column "$name" 4)" -v fh="$floor_hwm" \
        'BEGIN {printf "%-9s %9.1f %7.3f %12.1f %14.1f %7.3f\n", n, ms, ms / fm, h / 1024, ih / 1024, ih / fh}'
done
echo "idle pause ${idle_ms} ms; today's checked copy in place by its end: $made of $runs launches;" \
    "database $(($(stat -c %s "$big/db/kf.sqlite3") / 1048576)) MiB"

# One more launch, left running until the day's copy is in place.
rm -rf "$big/db/backup"
copy="$big/db/backup/$today"
t0=$(date +%s%N)
"$big/bin/keyflow" >/dev/null 2>&1 &
pid=$!
until xdotool search --onlyvisible --name 'Keyflow\.exe' >/dev/null 2>&1; do sleep 0.002; done
t1=$(date +%s%N)
for _ in $(seq 3000); do [[ -f "$copy" ]] && break; sleep 0.02; done
t2=$(date +%s%N)
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
kill -KILL "$pid"
wait "$pid" 2>/dev/null
if [[ -f "$copy" ]]; then
    echo "backup: window mapped $(((t1 - t0) / 1000000)) ms after launch, the checked copy in place after" \
        "$(((t2 - t0) / 1000000)) ms, peak memory then $((hwm / 1024)) MiB"
else
    echo "backup: no copy was made"
fi
