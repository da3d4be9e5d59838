#!/usr/bin/env bash
# The uninstall command takes the menu entry and the program away, file by file as the install listed
# them, and keeps the records unless asked, then deletes only what Keyflow wrote; in a home and XDG data
# folder of its own.
#   uninstall.sh <build-dir>
set -uo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
scripts="$here/../../scripts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
id=org.keyflow.Keyflow
failures=0
expect() { # expect <description> <command...>
    local what="$1"
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
absent() { [[ ! -e "$1" && ! -L "$1" ]]; }
registered() { find "$1" -type f -name "$id*" 2>/dev/null | wc -l; }

# install_at <folder> <data folder>: an installed, registered Keyflow with a run's worth of records
# and a daily copy of them.
install_at() {
    cmake --install "$build" --prefix "$1" >/dev/null || return 1
    XDG_DATA_HOME="$2" "$scripts/register-desktop.sh" "$1" >/dev/null || return 1
    mkdir -p "$1/db/backup" && echo "a copy" >"$1/db/backup/kf-20261218.sqlite3"
}

# A folder name that needs quoting, a home of its own and another program's menu entry beside ours.
home="$work/home"
data="$work/data"
prefix="$work/キー フロー \$HOME \"q\""
mkdir -p "$home" "$data/applications"
echo "[Desktop Entry]" >"$data/applications/other.desktop"
install_at "$prefix" "$data" || { echo "FAIL: install"; exit 1; }
records="$(cksum <"$prefix/db/kf.sqlite3")"
# A list of the learner's among the shipped ones, and one more shipped list than the uninstall has
# ever heard of: the install's own list of what it delivered names it.
echo "mine" >"$prefix/lists/my-words.tsv"
mkdir -p "$prefix/texts" && echo "mine" >"$prefix/texts/読み物.txt"
echo "shipped" >"$prefix/lists/5-new-level.tsv"
echo "lists/5-new-level.tsv" >>"$prefix/share/keyflow/installed-files.txt"

out="$(HOME="$home" XDG_DATA_HOME="$data" "$scripts/uninstall.sh" "$prefix" 2>&1)"
status=$?
echo "$out"
expect "uninstalling succeeds" test "$status" = 0
expect "the menu entry, the metainfo and the icons are gone" test "$(registered "$data")" = 0
expect "another program's menu entry stays" test -f "$data/applications/other.desktop"
for part in bin wav data share; do
    expect "$part/ is gone" absent "$prefix/$part"
done
expect "the learner's list in lists/ stays" test -f "$prefix/lists/my-words.tsv"
expect "and is named" grep -qxF "  $prefix/lists/my-words.tsv" <<<"$out"
expect "while every shipped list goes, by the install's list" \
    test "$(ls "$prefix/lists")" = my-words.tsv
expect "the records are kept" test "$(cksum <"$prefix/db/kf.sqlite3")" = "$records"
expect "and their daily copies" test -f "$prefix/db/backup/kf-20261218.sqlite3"
expect "the learner is told where the records are" grep -qF "Your records are kept: $prefix/db" <<<"$out"
expect "and the texts" grep -qF "$prefix/texts" <<<"$out"
expect "and how to delete them" grep -qF -- "--delete-records $(printf '%q' "$prefix")" <<<"$out"

out="$(HOME="$home" XDG_DATA_HOME="$data" "$scripts/uninstall.sh" "$prefix" 2>&1)"
expect "uninstalling again succeeds and keeps the records" \
    test "$?" = 0 -a "$(cksum <"$prefix/db/kf.sqlite3")" = "$records"

rm "$prefix/lists/my-words.tsv"
rm -r "$prefix/texts"
HOME="$home" XDG_DATA_HOME="$data" "$scripts/uninstall.sh" --delete-records "$prefix" >/dev/null 2>&1
expect "--delete-records deletes the records and the folder" absent "$prefix"

# --delete-records takes only what Keyflow writes in db/: an export or a note the learner keeps there
# stays, and is named.
install_at "$prefix" "$data" || { echo "FAIL: install for the records"; exit 1; }
db="$prefix/db"
written=(kf.sqlite3-journal kf-unstored-runs.json kf-unstored-runs.kept-1.json keyflow.lock keyflow.show
    kf.set-aside-1.sqlite3 kf.set-aside-1.sqlite3-journal kf.restoring.sqlite3 backup/kf-20261217.sqlite3
    backup/kf-20261219.sqlite3.tmp backup/checked-copies.txt)
for f in "${written[@]}"; do echo "Keyflow's" >"$db/$f"; done
echo "mine" >"$db/history.csv" && echo "mine" >"$db/backup/kf-notes.txt" && echo "mine" >"$prefix/words/notes.txt"
echo "mine" >"$prefix/words/my-words.tsv"
mkdir -p "$prefix/texts" && echo "mine" >"$prefix/texts/読み物.txt"
out="$(HOME="$home" XDG_DATA_HOME="$data" "$scripts/uninstall.sh" --delete-records "$prefix" 2>&1)"
expect "the records, their companions and copies are deleted" \
    test "$(cd "$prefix" && find db words -type f | LC_ALL=C sort | tr '\n' ' ')" = \
    "db/backup/kf-notes.txt db/history.csv words/notes.txt "
for f in db/backup/kf-notes.txt db/history.csv words/notes.txt texts/読み物.txt; do
    expect "what was left is named: $f" grep -qxF "  $prefix/$f" <<<"$out"
done
expect "the learner's texts stay" test -f "$prefix/texts/読み物.txt"
rm -rf "$prefix"

# What the install's list names is taken only inside the folder, never through a link and never from
# the records; an install older than the list has its shipped lists taken by name.
install_at "$prefix" "$data" || { echo "FAIL: install for the list"; exit 1; }
echo "mine" >"$work/outside.txt" && echo "mine" >"$work/linked.txt"
ln -sf "$work/linked.txt" "$prefix/lists/LICENSE-EDICT.txt"
printf '%s\n' ../outside.txt "$work/outside.txt" db/kf.sqlite3 ./db/kf.sqlite3 lists//../../outside.txt \
    >>"$prefix/share/keyflow/installed-files.txt"
HOME="$home" XDG_DATA_HOME="$data" "$scripts/uninstall.sh" "$prefix" >/dev/null 2>&1
expect "a place outside the folder is never taken" test -f "$work/outside.txt"
expect "nor a file through a link" test -f "$work/linked.txt" -a -L "$prefix/lists/LICENSE-EDICT.txt"
expect "nor the records" test -f "$prefix/db/kf.sqlite3"
rm -rf "$prefix"
install_at "$prefix" "$data" || { echo "FAIL: install without the list"; exit 1; }
rm "$prefix/share/keyflow/installed-files.txt"
echo "mine" >"$prefix/lists/my-words.tsv"
HOME="$home" XDG_DATA_HOME="$data" "$scripts/uninstall.sh" "$prefix" >/dev/null 2>&1
expect "an older install's lists go by name, the learner's stays" test "$(ls "$prefix/lists")" = my-words.tsv
expect "and its program goes all the same" absent "$prefix/bin" -a ! -e "$prefix/share"
rm -rf "$prefix"

# The defaults: ~/keyflow and ~/.local/share. A program deleted by hand still leaves its menu entry,
# which the uninstall then takes away.
install_at "$home/keyflow" "$home/.local/share" || { echo "FAIL: install in the home"; exit 1; }
rm -rf "$home/keyflow"
HOME="$home" env -u XDG_DATA_HOME -u KEYFLOW_HOME "$scripts/uninstall.sh" >/dev/null 2>&1
expect "a menu entry whose program was deleted is taken away" test "$(registered "$home/.local/share")" = 0

# The menu entry of another install is left, with its icons.
other="$work/other"
install_at "$prefix" "$data" && install_at "$other" "$data" || { echo "FAIL: two installs"; exit 1; }
HOME="$home" XDG_DATA_HOME="$data" "$scripts/uninstall.sh" "$prefix" >/dev/null 2>&1
expect "another install's menu entry stays" cmp -s "$other/share/applications/$id.desktop" "$data/applications/$id.desktop"
expect "with its icons and metainfo" test "$(registered "$data")" = 9
expect "this install's program is gone all the same" absent "$prefix/bin"

# Nothing is taken from under a running copy: the lock the program holds while it runs.
install_at "$prefix" "$data" || { echo "FAIL: install again"; exit 1; }
# This shell holds the lock as the program does, on a description of its own.
exec 9<>"$prefix/db/keyflow.lock"
flock -n 9 || { echo "FAIL: the lock could not be taken"; exit 1; }
HOME="$home" XDG_DATA_HOME="$data" "$scripts/uninstall.sh" --delete-records "$prefix" >/dev/null 2>&1
status=$?
exec 9>&-
expect "a running copy stops the uninstall" test "$status" != 0
expect "and keeps everything" test -x "$prefix/bin/keyflow" -a -f "$prefix/db/kf.sqlite3"

# Installed into a folder that holds files of the learner's: those stay, even when the records go.
shared="$work/shared"
mkdir -p "$shared/bin" "$shared/share" && echo "mine" >"$shared/bin/tool" && echo "mine" >"$shared/share/notes"
install_at "$shared" "$data" || { echo "FAIL: install beside the learner's files"; exit 1; }
HOME="$home" XDG_DATA_HOME="$data" "$scripts/uninstall.sh" --delete-records "$shared" >/dev/null 2>&1
expect "the learner's files beside the program stay" test -f "$shared/bin/tool" -a -f "$shared/share/notes"
expect "while the program and the records go" absent "$shared/bin/keyflow" -a ! -e "$shared/db" -a ! -e "$shared/wav"
expect "and the folders that held only the program" test "$(find "$shared" -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')" = \
    "$shared/bin $shared/bin/tool $shared/share $shared/share/notes "

# A folder that holds no Keyflow is not touched.
stranger="$work/stranger"
mkdir -p "$stranger/db/backup" && echo "mine" >"$stranger/db/backup/file"
HOME="$home" XDG_DATA_HOME="$data" "$scripts/uninstall.sh" --delete-records "$stranger" >/dev/null 2>&1
expect "a folder without Keyflow keeps its files" test -f "$stranger/db/backup/file"
exit $((failures > 0))
