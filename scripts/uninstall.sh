#!/usr/bin/env bash
# Takes Keyflow off this machine: the desktop entry, icons and metainfo that register-desktop.sh put in
# the user's XDG data folder, and the program in the portable folder (KEYFLOW_HOME, by default
# ~/keyflow), as the install's list of what it delivered names it. The records in db/ and the learner's
# own word lists in words/ are kept unless --delete-records is given, and then only the files Keyflow
# writes there go; the learner's texts in texts/ are kept either way; whatever else stays is named.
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

# Only what the install delivered is removed, file by file, as the list it wrote names it, and a folder
# only once it is empty: files of the learner's beside them stay, whatever folder the program was
# installed into.
if [[ ! -e "$prefix/bin/keyflow" && ! -e "$prefix/db/kf.sqlite3" ]]; then
    echo "No Keyflow is installed in $prefix"
    exit 0
fi
manifest=share/keyflow/installed-files.txt
delivered=()
if [[ -f "$prefix/$manifest" && ! -L "$prefix/$manifest" ]]; then
    while IFS= read -r place; do
        # A place inside the folder, never in the records.
        case "/$place/" in
        // | *//* | */../* | */./* | /db/*) continue ;;
        esac
        delivered+=("$place")
    done <"$prefix/$manifest"
else
    # An install older than the list delivered no more than these (one whose list was lost, this
    # round's lists and reader module too).
    delivered=(bin/keyflow bin/libsqlite3.so.0 bin/qtbase_ja.qm bin/libkeyflow_sound.so bin/libkeyflow_graph.so
        bin/libkeyflow_reader.so wav/start.wav wav/notify.wav lists/1-home-top.tsv lists/2-all-rows.tsv lists/3-small-kana.tsv
        lists/4-long.tsv lists/5-phrases.tsv lists/6-proverbs.tsv lists/7-yoji.tsv lists/LICENSE-EDICT.txt
        data/kana-romaji.tsv data/jis-kana.tsv words/README.txt
        "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/doc/keyflow/LICENSE
        "share/icons/hicolor/scalable/apps/$id.svg")
    for size in 16 32 48 64 128 256; do
        delivered+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
    done
fi
folders=()
for place in "${delivered[@]}"; do
    path="$prefix/$place"
    # Never through a link: what it leads to is not the install's.
    if [[ "$(realpath -m -- "$path")" == "$path" && (-f "$path" || ! -e "$path") ]]; then
        rm -f -- "$path"
    fi
    folder="$(dirname -- "$place")"
    while [[ "$folder" != . ]]; do
        folders+=("$folder")
        folder="$(dirname -- "$folder")"
    done
done
# Each of the folders that is empty, deepest first (in reverse order a folder comes after those within it),
# so that a folder whose folders were all emptied goes too.
remove_empty() { # remove_empty <place>...
    local folder
    while IFS= read -r folder; do
        if [[ -n "$folder" && -d "$prefix/$folder" && ! -L "$prefix/$folder" ]]; then
            rmdir -- "$prefix/$folder" 2>/dev/null || true
        fi
    done < <(printf '%s\n' "$@" | LC_ALL=C sort -r -u)
}
remove_empty "${folders[@]}"
echo "Removed the program from $prefix"

# The files Keyflow writes in db/: the records and what goes with them, the side file of unstored runs,
# the lock and the show request, the daily copies and the files that restores set aside. Anything
# else there is the learner's, and stays.
remove_records() {
    local db="$prefix/db" f
    shopt -s nullglob
    local written=("$db"/kf.sqlite3 "$db"/kf.restoring.sqlite3 "$db"/kf.set-aside-*.sqlite3)
    for f in "${written[@]}"; do
        written+=("$f-journal" "$f-wal" "$f-shm")
    done
    written+=("$db"/kf-unstored-runs.json "$db"/kf-unstored-runs.kept-*.json "$db"/keyflow.lock "$db"/keyflow.show
        "$db"/backup/kf-*.sqlite3 "$db"/backup/kf-*.sqlite3.tmp "$db"/backup/kf-*.sqlite3.tmp-journal
        "$db"/backup/checked-copies.txt "$prefix"/words/*.tsv)
    shopt -u nullglob
    for f in "${written[@]}"; do
        if [[ -f "$f" || -L "$f" ]]; then rm -f -- "$f"; fi
    done
    remove_empty db/backup db words
}

# What stays in Keyflow's own folders, named so that nothing is left unknowingly.
left_in() { # left_in <place>...
    local place
    for place in "$@"; do
        if [[ -d "$prefix/$place" && ! -L "$prefix/$place" ]]; then
            find "$prefix/$place" -mindepth 1 ! -type d -printf "$place/%P\n"
        fi
    done | LC_ALL=C sort
}

if [[ "$delete_records" == yes ]]; then
    if [[ -d "$prefix/db" && ! -L "$prefix/db" ]]; then
        remove_records
    fi
    echo "Deleted the records and the word lists of your own"
    left="$(left_in lists db words texts)"
else
    left="$(left_in lists)"
fi
if [[ -n "$left" ]]; then
    echo "Left in place, since Keyflow did not put them there:"
    while IFS= read -r place; do printf '  %s\n' "$prefix/$place"; done <<<"$left"
fi
if [[ "$delete_records" == no ]]; then
    kept=()
    [[ -e "$prefix/db" ]] && kept+=("$prefix/db")
    [[ -e "$prefix/words" ]] && kept+=("$prefix/words")
    [[ -e "$prefix/texts" ]] && kept+=("$prefix/texts")
    if ((${#kept[@]} > 0)); then
        echo "Your records are kept: ${kept[*]}"
        echo "(kf.sqlite3 and its daily copies in db/backup; to delete them too: scripts/uninstall.sh --delete-records $(printf '%q' "$prefix"))"
    fi
fi
rmdir -- "$prefix" 2>/dev/null || true
