#!/usr/bin/env bash
# The installed desktop files pass the desktop's validators, point at the installed program, and
# registering them for the user twice leaves one set.
#   validate.sh <build-dir>
set -uo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A folder name that needs quoting in the entry's Exec line.
prefix="$work/キー フロー \$HOME"
id=org.keyflow.Keyflow
here="$(cd "$(dirname "$0")" && pwd)"
failures=0
expect() { # expect <description> <command...>
    local what="$1"
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
quiet_pass() { # the command succeeds and says nothing but hints and infos
    local out
    out="$("$@" 2>&1)" || { echo "$out"; return 1; }
    if grep -E '^(E|W):|error|warning' <<<"$out"; then return 1; fi
    return 0
}
# appstreamcli at its strictest: no error, warning or info. Of the pedantic remarks only the one on the
# capital letter in the id is accepted: the id names the desktop entry and the icons, and the reverse
# domain form with a capitalised name is the desktop entry's own convention.
strict_metainfo() {
    local out
    out="$(appstreamcli validate --pedantic --no-net "$1" 2>&1)" || { echo "$out"; return 1; }
    if grep -E '^(E|W|I):|^P:' <<<"$out" | grep -v -E '^P: [^ ]+ cid-contains-uppercase-letter '; then
        return 1
    fi
    return 0
}
png_size() { # the width of a PNG file, after checking that it is square
    local w h
    [[ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || return 1
    w=$(od -An -tu4 --endian=big -j16 -N4 "$1" | tr -d ' ')
    h=$(od -An -tu4 --endian=big -j20 -N4 "$1" | tr -d ' ')
    [[ "$w" == "$h" ]] && echo "$w"
}

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: install"; exit 1; }
entry="$prefix/share/applications/$id.desktop"
meta="$prefix/share/metainfo/$id.metainfo.xml"
expect "desktop-file-validate passes on the entry" quiet_pass desktop-file-validate "$entry"
expect "appstreamcli validate --pedantic passes on the metainfo" strict_metainfo "$meta"
expect "the entry starts the installed program" \
    test "$(grep '^Exec=' "$entry")" = "Exec=\"$work/キー フロー \\\\\$HOME/bin/keyflow\""
expect "the entry names the icon" grep -qx "Icon=$id" "$entry"
expect "the metainfo has a Japanese name" grep -q '<name xml:lang="ja">' "$meta"
# Both describe the whole program, not only its alphabet drills, in English and in Japanese.
for word in romaji kana proverbs "own texts" MeCab "Timed tests" ローマ字 かな入力 ことわざ 自分の文章 テスト; do
    expect "the metainfo speaks of $word" grep -qF "$word" "$meta"
done
for word in romaji kana ローマ字 かな入力; do
    expect "the menu entry speaks of $word" grep -q "^Comment.*$word" "$entry"
done
expect "the metainfo names the licence of the LICENSE file" \
    grep -qx '  <project_license>MIT</project_license>' "$meta"
expect "the LICENSE file is the MIT licence" grep -qx 'MIT License' "$here/../../LICENSE"
expect "the metainfo names no web address, since none serves the project" \
    test "$(grep -cE 'https?://' "$meta")" = 0
expect "the scalable icon is installed" grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 32 48 64 128 256; do
    expect "the ${size} px icon is a ${size} x ${size} PNG" \
        test "$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")" = "$size"
done

data="$work/data"
registered() { find "$data" -type f -name "$id*" | sort; }
XDG_DATA_HOME="$data" "$here/../../scripts/register-desktop.sh" "$prefix" || { echo "FAIL: register"; exit 1; }
first="$(registered)"
expect "registering puts the entry, the metainfo and seven icons in the data folder" \
    test "$(wc -l <<<"$first")" = 9
expect "the registered entry passes desktop-file-validate" quiet_pass desktop-file-validate \
    "$data/applications/$id.desktop"
expect "and starts the installed program" cmp -s "$entry" "$data/applications/$id.desktop"
echo "stale" >>"$data/applications/$id.desktop"
XDG_DATA_HOME="$data" "$here/../../scripts/register-desktop.sh" "$prefix" || { echo "FAIL: register again"; exit 1; }
expect "registering again replaces the files and adds none" test "$(registered)" = "$first"
expect "the replaced entry is the installed one" cmp -s "$entry" "$data/applications/$id.desktop"
exit $((failures > 0))
