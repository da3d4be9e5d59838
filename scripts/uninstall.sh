#!/usr/bin/env bash
# Takes Keyflow off this machine: the desktop entry, icons and metainfo that register-desktop.sh put in
# the user's XDG data folder, and the program in the portable folder (KEYFLOW_HOME, by default
# ~/keyflow). The records in db/ and the learner's own word lists in words/ are kept unless
# --delete-records is given.
#   scripts/uninstall.sh [--delete-records] [<portable folder>]
set -euo pipefail
id=org.keyflow.Keyflow
delete_records=no
prefix=""
for arg in "$@"; do
    case "$arg" in
    --delete-records) delete_records=yes ;;
    -*)
        echo "usage: scripts/uninstall.sh [--delete-records] [<portable folder>]" >&2
        exit 2
        ;;
    *) prefix="$arg" ;;
    esac
done
prefix="$(realpath -m "${prefix:-${KEYFLOW_HOME:-$HOME/keyflow}}")"
data="${XDG_DATA_HOME:-$HOME/.local/share}"

# Nothing is taken from under a copy that runs from the folder.
lock="$prefix/db/keyflow.lock"
if [[ -f "$lock" && ! -L "$lock" ]] && ! flock -n "$lock" true; then
    echo "uninstall: Keyflow is running from $prefix; end it first" >&2
    exit 1
fi

# The menu entry is this folder's when it starts this folder's program, quoted as the install
# quotes it; an entry of another install is left alone, and so are its icons.
exec_line() {
    local arg="$1/bin/keyflow"
    arg="${arg//\\/\\\\}"
    arg="${arg//\"/\\\"}"
    arg="${arg//\`/\\\`}"
    arg="${arg//\$/\\\$}"
    arg="${arg//\\/\\\\}"
    arg="${arg//%/%%}"
    printf 'Exec="%s"' "$arg"
}
registered="$data/applications/$id.desktop"
if [[ -f "$registered" ]]; then
    if grep -qxF "$(exec_line "$prefix")" "$registered"; then
        rm -f "$registered" "$data/metainfo/$id.metainfo.xml" "$data/icons/hicolor/scalable/apps/$id.svg"
        for size in 16 32 48 64 128 256; do
            rm -f "$data/icons/hicolor/${size}x${size}/apps/$id.png"
        done
        if command -v update-desktop-database >/dev/null; then
            update-desktop-database -q "$data/applications" || true
        fi
        if command -v gtk-update-icon-cache >/dev/null && [[ -d "$data/icons/hicolor" ]]; then
            gtk-update-icon-cache -q -t -f "$data/icons/hicolor" || true
        fi
        echo "Removed Keyflow from the desktop's menu ($data)"
    else
        echo "The menu's Keyflow entry starts another install; it is left as it is: $(grep -m1 '^Exec=' "$registered")"
    fi
fi

# Only what the install lays out is removed, file by file, and a folder only once it is empty: files
# of the learner's beside them stay, whatever folder the program was installed into.
if [[ ! -e "$prefix/bin/keyflow" && ! -e "$prefix/db/kf.sqlite3" ]]; then
    echo "No Keyflow is installed in $prefix"
    exit 0
fi
files=(bin/keyflow bin/libsqlite3.so.0 bin/qtbase_ja.qm bin/libkeyflow_sound.so bin/libkeyflow_graph.so
    bin/libkeyflow_reader.so wav/start.wav wav/notify.wav lists/LICENSE-EDICT.txt data/kana-romaji.tsv words/README.txt
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/doc/keyflow/LICENSE
    "share/icons/hicolor/scalable/apps/$id.svg")
for size in 16 32 48 64 128 256; do
    files+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${files[@]}"; do
    rm -f "${prefix:?}/$f"
done
rm -f "$prefix"/lists/*.tsv
for folder in bin wav lists data share words; do
    [[ -d "$prefix/$folder" && ! -L "$prefix/$folder" ]] && find "$prefix/$folder" -depth -type d -empty -delete
done
echo "Removed the program from $prefix"
if [[ "$delete_records" == yes ]]; then
    rm -rf "$prefix/db" "$prefix/words"
    echo "Deleted the records and the word lists of your own"
    rmdir "$prefix" 2>/dev/null || true
else
    kept=()
    [[ -e "$prefix/db" ]] && kept+=("$prefix/db")
    [[ -e "$prefix/words" ]] && kept+=("$prefix/words")
    if ((${#kept[@]} > 0)); then
        echo "Your records are kept: ${kept[*]}"
        echo "(kf.sqlite3 and its daily copies in db/backup; to delete them too: scripts/uninstall.sh --delete-records $(printf '%q' "$prefix"))"
    else
        rmdir "$prefix" 2>/dev/null || true
    fi
fi
