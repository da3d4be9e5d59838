#!/usr/bin/env bash
# Takes the README's screenshots from the real program under Xvfb: the practice window after an A-Z
# run with the finger guide shown, the records window and both pages of the graph with six weeks of
# sample runs, the romaji window while choosing, in the middle of a word and after a drill, and with a
# text of the learner's: its readings checked, a long sentence in the middle of its line, a timed test
# running, and the dialog that adds a text; the romaji window in kana input while choosing, in the middle
# of a word and with a Shift kana next; and the records window's page of the Japanese drills.
#   scripts/screenshots.sh [build-dir, by default the test build build-test] [folder, by default docs]
# Run it with FONTCONFIG_FILE pointing at a configuration without the IPA fonts, and docs/noto as
# the folder, for the pictures of the Noto CJK fallback.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "${1:-build-test}" && pwd)"
out="${2:-docs}"
source tests/smoke/xsession.sh

prefix="$(mktemp -d)"
trap 'stop_x; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
"$build/tests/smoke/kf_dbtool" sample "$prefix/db/kf.sqlite3" "$(date +%Y/%m/%d)" 42
printf '記者\tきしゃ\n汽車\tきしゃ\n貴社\tきしゃ\n帰社\tきしゃ\n' >"$prefix/words/きしゃ.tsv"
# A text after the list in the chooser: a sentence wider than the window, one with a character MeCab
# cannot read, and two more.
mkdir -p "$prefix/texts"
cat >"$prefix/texts/読み物.txt" <<'TEXT'
東京特許許可局の局長は今日も急遽休暇を取って北海道の温泉でゆっくりと休んでいるそうです。
彁という字を知っていますか。
吾輩は猫である。名前はまだ無い。
TEXT
start_x || exit 1

# frame_shot <window id> <png>: the window with the window manager's frame.
frame_shot() {
    local l r t b
    client_geometry "$1"
    IFS=, read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    import -window root -crop "$((CW + l + r))x$((CH + t + b))+$((CX - l))+$((CY - t))" +repage "$2"
}

"$prefix/bin/keyflow" &
pid=$!
wid=$(wait_window 'Keyflow\.exe Ver2\.2\.3' 30)
activate "$wid"
xdotool mousemove --window "$wid" 615 161 click 1   # the finger guide
xdotool mousemove --window "$wid" 424 162 click 1   # the A-Z drill
until [[ "$(pixel "$wid" 120 390)" == 255,255,255 ]]; do sleep 0.1; done
# About seven seconds for the whole alphabet, a run that earns a grade.
xdotool type --delay 560 abcdefghijklmnopqrstuvwxyz
until [[ "$(pixel "$wid" 338 186)" == 255,255,128 ]]; do sleep 0.1; done
xdotool mousemove --window "$wid" 1000 640
sleep 0.3
mkdir -p "$out"
frame_shot "$wid" "$out/practice-window.png"

xdotool mousemove --window "$wid" 898 14 click 1    # the records window
rid=$(wait_window '^ 記録$' 10)
sleep 0.3
xdotool mousemove --window "$rid" 50 56 click 1 sleep 0.3 click 1 sleep 0.3 click 1 sleep 0.3 click 1 sleep 0.3 click 1
sleep 0.5
frame_shot "$rid" "$out/records-window.png"

xdotool mousemove --window "$rid" 408 54 click 1     # the graph of the six weeks
gid=$(wait_window '^ グラフ$' 20)
sleep 1
frame_shot "$gid" "$out/graph-window.png"
xdotool mousemove --window "$gid" 588 583 click 1    # the romaji page
sleep 0.5
frame_shot "$gid" "$out/graph-romaji.png"
xdotool mousemove --window "$gid" 680 583 click 1    # the graph's close button
sleep 0.5
xdotool mousemove --window "$rid" 408 22 click 1     # the records window's close button
sleep 0.5

activate "$wid"
xdotool key alt+w                                    # the romaji window
mid=$(wait_window 'ローマ字練習' 10)
activate "$mid"
sleep 0.5
frame_shot "$mid" "$out/romaji-choosing.png"
xdotool key Return
sleep 0.5
# The learner's own list, chosen first, holds four words read alike, so that whatever order the drill
# draws them in, the first is "kisha": the picture catches it in the middle of its contracted sound.
xdotool type --delay 150 kis
sleep 0.3
frame_shot "$mid" "$out/romaji-midword.png"
xdotool type --delay 150 hakishakishakisha
sleep 0.5
frame_shot "$mid" "$out/romaji-result.png"

# The text, chosen: MeCab reads it, and the readings open at the sentence it could not read.
xdotool key alt+l Down
did=$(wait_window '^ 読みの確認$' 10)
sleep 0.5
frame_shot "$did" "$out/readings-dialog.png"
press_in "$did" Escape
activate "$mid"
sleep 0.3
# The long sentence, typed to the middle of its line: the lines have moved on with the keys.
xdotool key Return
sleep 0.3
xdotool type --delay 60 toukyoutokkyokyokakyokunokyokuchouhakyoumokyuukyokyuukawotottehokkai
sleep 0.5
frame_shot "$mid" "$out/romaji-text.png"
xdotool key Escape
# A test of a minute on the text, 20 seconds in.
xdotool key alt+m Down
sleep 0.2
xdotool key Return
sleep 0.3
xdotool type --delay 110 toukyoutokkyokyokakyokunokyokuchouhakyoumokyuukyokyuukawotottehokkaidounoonsendeyukkuritoyasundeirusoudesu.
xdotool type --delay 110 wagahaihanekodea
sleep 4
frame_shot "$mid" "$out/romaji-test.png"
xdotool key Escape
xdotool key alt+m Up
# The dialog that adds a text, with a text typed in and its name.
xdotool key alt+t
aid=$(wait_window '^ 文章の追加$' 10)
activate "$aid"
xdotool type --delay 20 '今日は雨です。明日は晴れるでしょう。'
xdotool key Return
xdotool type --delay 20 '雨の日は家で本を読みます。'
xdotool key alt+n
xdotool type --delay 20 '天気'
sleep 0.3
frame_shot "$aid" "$out/text-add.png"
press_in "$aid" Escape

# Kana input, under a US layout, the keys pressed by where they are (X key codes): the picture with
# the kana while choosing, in the middle of がっき with ゛ next, and with the Shift kana っ next.
printf '楽器\tがっき\n' >"$prefix/words/楽器.tsv"
setxkbmap us
activate "$mid"
xdotool key alt+a
sleep 0.5
xdotool mousemove --window "$mid" 1000 620
frame_shot "$mid" "$out/kana-choosing.png"
# After the four row drills and the list of きしゃ.
xdotool key alt+l Down Down Down Down Down
sleep 0.3
xdotool key Return
sleep 0.5
xdotool key 28                                       # か
sleep 0.3
frame_shot "$mid" "$out/kana-midword.png"
xdotool key 34                                       # ゛
sleep 0.3
frame_shot "$mid" "$out/kana-shift.png"
xdotool key Escape
kill "$pid"
wait "$pid" 2>/dev/null || true

# The records window's page of the Japanese drills, once tests and kana input have a week of their own.
"$build/tests/smoke/kf_dbtool" japanese "$prefix/db/kf.sqlite3" "$(date +%Y/%m/%d)" 7
"$prefix/bin/keyflow" &
pid=$!
wid=$(wait_window 'Keyflow\.exe Ver2\.2\.3' 30)
activate "$wid"
xdotool mousemove --window "$wid" 898 14 click 1    # the records window
rid=$(wait_window '^ 記録$' 10)
activate "$rid"
xdotool key alt+j                                    # the Japanese drills' page
sleep 0.5
xdotool mousemove --window "$rid" 50 400
frame_shot "$rid" "$out/records-japanese.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "wrote the practice, records, graph and romaji windows' and the text dialogs' pictures into $out/"
