#!/usr/bin/env bash
# The install lays out the portable folder with rights that only the learner can change whatever the
# umask, the installed program verifies what it loads, and a second install leaves the records alone.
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
# Nothing else is writable by anyone but the learner: folders 0755, programs and modules 0755, other files 0644.
rights() { find "$prefix" -mindepth 1 -path "$prefix/db" -prune -o "$@" -printf '%m %P\n' | LC_ALL=C sort; }
expect "every folder of the program is 0755" test -z "$(rights -type d ! -perm 755)"
expect "every file of the program is 0644 or 0755" test -z "$(rights -type f ! -perm 644 ! -perm 755)"
expect "the program and its modules are 0755" test "$(rights -type f -perm 755 -name '*keyflow*')" = \
    "$(printf '755 %s\n' bin/keyflow bin/libkeyflow_graph.so bin/libkeyflow_reader.so bin/libkeyflow_sound.so)"
expect "bin/, data/ and words/ are among them" test -d "$prefix/data" -a -d "$prefix/words" -a -d "$prefix/bin"
manifest="$prefix/share/keyflow/installed-files.txt"
expect "the install lists what it delivered" grep -qxF bin/libkeyflow_graph.so "$manifest"
expect "the shipped lists among it" grep -qxF lists/4-long.tsv "$manifest"
expect "and never the records" test "$(grep -c '^db/' "$manifest")" = 0

# The installed program's start verifies every delivered file. The restore command runs that check
# first and then, with no daily copy to restore, stops without touching the records.
verified() {
    local out
    out="$(QT_QPA_PLATFORM=offscreen "$prefix/bin/keyflow" --restore 2>&1)"
    grep -qF "検査に通るバックアップがありません" <<<"$out" || { echo "$out"; return 1; }
}
refused() { # refused <first line of the message>
    local out
    out="$(QT_QPA_PLATFORM=offscreen "$prefix/bin/keyflow" --restore 2>&1)"
    grep -qF "Keyflow: $1" <<<"$out" || { echo "$out"; return 1; }
}
expect "the installed files pass the start's verification" verified
chmod g+w "$prefix/bin"
expect "a program folder writable by its group is refused" refused "qtbase_ja.qmは、ほかのユーザーにも書き換えられるため使えません。"
chmod g-w "$prefix/bin" && chmod o+w "$prefix/data/kana-romaji.tsv"
expect "so is a kana table writable by others" refused "data/kana-romaji.tsvは、ほかのユーザーにも書き換えられるため使えません。"
chmod o-w "$prefix/data/kana-romaji.tsv" && echo "changed" >>"$prefix/bin/libkeyflow_graph.so"
expect "and a changed module" refused "libkeyflow_graph.soがダウンロードしたときのものとは不一致です"
# An older install left everything open: installing again closes it and puts the delivered module back.
chmod 777 "$prefix" "$prefix/bin" "$prefix/data" "$prefix/words"
chmod 666 "$prefix/data/kana-romaji.tsv"
(umask 0 && cmake --install "$build" --prefix "$prefix" >/dev/null) || { echo "FAIL: install again"; exit 1; }
expect "installing again closes what an older install left open" \
    test -z "$(rights -type d ! -perm 755)" -a -z "$(rights -type f ! -perm 644 ! -perm 755)"
expect "the portable folder itself among it" test "$(stat -c %a "$prefix")" = 755
expect "and the program starts again" verified

"$dbtool" sample "$prefix/db/kf.sqlite3" 2024/05/07 3
before="$(cksum <"$prefix/db/kf.sqlite3")"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: second install"; exit 1; }
expect "a second install keeps the database as it was" test "$(cksum <"$prefix/db/kf.sqlite3")" = "$before"
expect "and its runs" test "$("$dbtool" count "$prefix/db/kf.sqlite3")" -gt 0
exit $((failures > 0))
