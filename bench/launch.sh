#!/usr/bin/env bash
# Launch to window mapped, and peak memory then and after an idle pause: the installed program
# against bare Qt Widgets windows, in one interleaved batch on one display.
#   bench/launch.sh <build-dir> [runs] [earlier-build-dir]
# Each launch gets a fresh HOME and XDG_RUNTIME_DIR. "japanese" is the bare window with the
# practice window's own controls, texts and fonts (listed by bench_window_texts), the floor. An
# earlier build, when given, is installed too and launched in the same batch as "earlier", so that a
# change is measured against the same floor on the same machine at the same time.
set -uo pipefail
build="$(cd "$1" && pwd)"
runs="${2:-21}"
earlier="${3:+$(cd "$3" && pwd)}"
idle_ms=2000
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tests/smoke/xsession.sh"

work="$(mktemp -d)"
prefix="$work/keyflow"
trap 'stop_x; rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
names=(keyflow japanese minimal)
if [[ -n "$earlier" ]]; then
    cmake --install "$earlier" --prefix "$work/earlier" >/dev/null
    names+=(earlier)
fi
QT_QPA_PLATFORM=offscreen "$build/bench/bench_window_texts" >"$work/texts.tsv" 2>/dev/null
start_x || exit 1

command_of() {
    case "$1" in
    keyflow) echo "$prefix/bin/keyflow" ;;
    earlier) echo "$work/earlier/bin/keyflow" ;;
    japanese) echo "$build/bench/bench_minimal_window --japanese $work/texts.tsv" ;;
    minimal) echo "$build/bench/bench_minimal_window" ;;
    esac
}

count=${#names[@]}
for name in "${names[@]}"; do : >"$work/$name.txt"; done
for run in $(seq "$runs"); do
    # The order turns each round, so that none of them always follows the same one.
    for k in $(seq 0 $((count - 1))); do
        name="${names[$(((run + k) % count))]}"
        home="$(mktemp -d "$work/home.XXXXXX")"
        runtime="$(mktemp -d "$work/runtime.XXXXXX")"
        chmod 700 "$runtime"
        # shellcheck disable=SC2046
        HOME="$home" XDG_RUNTIME_DIR="$runtime" "$build/bench/bench_mapwait" "$idle_ms" $(command_of "$name") \
            >>"$work/$name.txt"
        rm -rf "$home" "$runtime"
        sleep 0.2
    done
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
column() { cut -d' ' -f"$2" "$work/$1.txt" | median; }

floor_ms=$(column japanese 1)
floor_hwm=$(column japanese 4)
printf "%-9s %9s %7s %12s %12s %12s %7s %6s\n" program "map ms" "× jp" "HWM@map MiB" "HWM@2s MiB" "RSS@2s MiB" "× jp" sound
for name in "${names[@]}"; do
    ms=$(column "$name" 1)
    hwm=$(column "$name" 2)
    idle_hwm=$(column "$name" 4)
    idle_rss=$(column "$name" 5)
    sound=$(awk '{s += $6} END {print s + 0}' "$work/$name.txt")
    awk -v n="$name" -v ms="$ms" -v fm="$floor_ms" -v h="$hwm" -v ih="$idle_hwm" -v ir="$idle_rss" -v fh="$floor_hwm" \
        -v s="$sound" -v r="$runs" \
        'BEGIN {printf "%-9s %9.1f %7.3f %12.1f %12.1f %12.1f %7.3f %3d/%d\n", n, ms, ms / fm, h / 1024, ih / 1024, ir / 1024, ih / fh, s, r}'
done
echo "libraries linked into the program: $(ldd "$prefix/bin/keyflow" | wc -l)," \
    "of Qt Multimedia or PulseAudio: $(ldd "$prefix/bin/keyflow" | grep -ci 'multimedia\|pulse')"
