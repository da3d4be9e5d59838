#!/usr/bin/env bash
# The records window opened in the program as it runs, on a dense history: the program installed into
# a temporary folder with a million runs over ten years that end today, started on a private Xvfb
# display with openbox, 記録 clicked a moment after its window shows, and the time until the records
# list is painted read by bench_records_open (the program's own start, copied beside bin/keyflow).
#   bench/records_open.sh <build-dir> [starts] [earlier-build-dir] [runs]
# Given a second build, it installs and fills that too and starts it in the same rounds as "earlier".
set -uo pipefail
build="$(cd "$1" && pwd)"
starts="${2:-11}"
earlier="${3:+$(cd "$3" && pwd)}"
runs="${4:-1000000}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tests/smoke/xsession.sh"

work="$(mktemp -d)"
trap 'stop_x; rm -rf "$work"' EXIT

# Installs a build with its own benchmark beside the program and fills its records.
prepare() {
    local from="$1" prefix="$2"
    cmake --install "$from" --prefix "$prefix" >/dev/null || return 1
    cp "$from/bench/bench_records_open" "$prefix/bin/" || return 1
    "$prefix/bin/bench_records_open" --fill "$prefix/db/kf.sqlite3" "$runs" 3650
}
names=(keyflow)
prepare "$build" "$work/keyflow" || { echo "cannot install or fill $build" >&2; exit 1; }
if [[ -n "$earlier" ]]; then
    prepare "$earlier" "$work/earlier" || { echo "cannot install or fill $earlier" >&2; exit 1; }
    names+=(earlier)
fi
start_x || exit 1

count=${#names[@]}
for name in "${names[@]}"; do : >"$work/$name.txt"; done
# One start of each unmeasured first: it migrates a file of an older version and warms the caches.
for run in $(seq 0 "$starts"); do
    for k in $(seq 0 $((count - 1))); do
        name="${names[$(((run + k) % count))]}"
        home="$(mktemp -d "$work/home.XXXXXX")"
        runtime="$(mktemp -d "$work/runtime.XXXXXX")"
        chmod 700 "$runtime"
        line="$(HOME="$home" XDG_RUNTIME_DIR="$runtime" "$work/$name/bin/bench_records_open" 2>/dev/null)"
        [[ "$run" -gt 0 ]] && echo "${line#opened }" >>"$work/$name.txt"
        rm -rf "$home" "$runtime"
        sleep 0.2
    done
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
printf "%-9s %12s %10s %10s   (%s runs, %s starts)\n" program "median ms" "min ms" "max ms" "$runs" "$starts"
for name in "${names[@]}"; do
    printf "%-9s %12.1f %10.1f %10.1f\n" "$name" "$(median <"$work/$name.txt")" \
        "$(sort -n "$work/$name.txt" | head -n 1)" "$(sort -n "$work/$name.txt" | tail -n 1)"
done
