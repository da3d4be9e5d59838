#!/usr/bin/env bash
# The install lays out the portable folder, and a second install leaves the learner's records alone.
#   install.sh <build-dir> <kf_dbtool>
set -uo pipefail
build="$1"
dbtool="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failures=0
expect() { # expect <description> <command...>
    local what="$1"
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

(umask 0 && cmake --install "$build" --prefix "$prefix" >/dev/null) || { echo "FAIL: install"; exit 1; }
for f in bin/keyflow bin/qtbase_ja.qm bin/libsqlite3.so.0 bin/libkeyflow_sound.so bin/libkeyflow_graph.so bin/libkeyflow_reader.so db/kf.sqlite3 wav/start.wav wav/notify.wav \
    lists/1-home-top.tsv lists/2-all-rows.tsv lists/3-small-kana.tsv lists/4-long.tsv lists/LICENSE-EDICT.txt \
    share/doc/keyflow/LICENSE; do
    expect "$f is installed" test -f "$prefix/$f"
done
expect "the program is executable" test -x "$prefix/bin/keyflow"
expect "the shipped database holds no run" test "$("$dbtool" count "$prefix/db/kf.sqlite3")" = 0
# The records are the learner's alone, whatever the umask of the install.
expect "the records folder is the learner's alone" test "$(stat -c %a "$prefix/db")" = 700
expect "the shipped database is the learner's alone" test "$(stat -c %a "$prefix/db/kf.sqlite3")" = 600

"$dbtool" sample "$prefix/db/kf.sqlite3" 2024/05/07 3
before="$(cksum <"$prefix/db/kf.sqlite3")"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: second install"; exit 1; }
expect "a second install keeps the database as it was" test "$(cksum <"$prefix/db/kf.sqlite3")" = "$before"
expect "and its runs" test "$("$dbtool" count "$prefix/db/kf.sqlite3")" -gt 0
exit $((failures > 0))
