#!/usr/bin/env bash
# The installed program in a real window: start, a refused second copy, a whole A-Z drill typed
# with real X key events and stored, a word and a text of the learner's typed in the romaji window
# and stored, the word typed again in kana input by key codes under a US layout and stored in kana
# input, and the end button ending the program with status 0.
#   smoke.sh <build-dir> <kf_dbtool> <kf_shotcheck>
set -uo pipefail
build="$1"
dbtool="$2"
shotcheck="$3"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/xsession.sh"

prefix="$(mktemp -d)"
trap 'stop_x; rm -rf "$prefix"' EXIT
failures=0
# poll <seconds> <expected> <command...>: the command's output once it equals the expected text, or
# its last output when the time is up.
poll() {
    local limit="$1" expected="$2" out
    shift 2
    for _ in $(seq $((limit * 10))); do
        out="$("$@" 2>/dev/null)"
        [[ "$out" == "$expected" ]] && break
        sleep 0.1
    done
    echo "$out"
}
check() { # check <description> <actual> <expected>
    if [[ "$2" == "$3" ]]; then
        echo "PASS: $1"
    else
        echo "FAIL: $1: got '$2', expected '$3'"
        failures=$((failures + 1))
    fi
}

cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: install"; exit 1; }
# A word list of the learner's own, for the romaji window, and a text of two sentences after it.
printf '練習\tれんしゅう\n' >"$prefix/words/自分.tsv"
mkdir -p "$prefix/texts"
printf '今日は雨です。明日は晴れです。\n' >"$prefix/texts/読み物.txt"
start_x || { echo "FAIL: no X session"; exit 1; }

"$prefix/bin/keyflow" 2>"$prefix/first.err" &
first=$!
wid=$(wait_window 'Keyflow\.exe Ver2\.2\.3' 30) || { echo "FAIL: no practice window"; cat "$prefix/first.err"; exit 1; }
check "window title" "$(xdotool getwindowname "$wid")" "青葉工房　タッチタイプ練習 Keyflow.exe Ver2.2.3"
check "outer size" "$(poll 5 1024x650 outer_size "$wid")" "1024x650"

# A second copy says so and ends with status 1; the first goes on, and its window, minimised before,
# comes to the front once the box is closed.
placed() { client_geometry "$wid"; echo "$CX,$CY"; }
place="$(placed)"
xdotool windowminimize --sync "$wid"
"$prefix/bin/keyflow" 2>"$prefix/second.err" &
second=$!
# The box is answered with a real Return once it is active; a press that came before the box could take
# it is repeated.
if box=$(wait_window '^Keyflow$' 20); then
    for _ in 1 2 3; do
        press_in "$box" Return
        wait_exit "$second" 5 && break
    done
else
    wait_exit "$second" 10
fi
check "second copy's status" "$EXIT_STATUS" "1"
check "second copy's message" "$(grep -c 'このプログラムは多重起動できません。' "$prefix/second.err")" "1"
check "first copy still runs" "$(kill -0 "$first" 2>/dev/null && echo yes)" "yes"
check "the first copy's window comes to the front" "$(poll 10 "$wid" xdotool getactivewindow)" "$wid"
# The window manager animates the restore; the window is back once it stands where it stood.
check "and stands where it stood" "$(poll 5 "$place" placed)" "$place"

# A whole A-Z drill typed fast with real key events is stored, and the screen shows all 26 letters and
# the whole result with its grade.
check "the practice window is active" "$(activate "$wid" && echo yes)" "yes"
xdotool mousemove --window "$wid" 424 162 click 1
# The drill has started once the key of A turns white.
check "the A key is marked" "$(poll 10 255,255,255 pixel "$wid" 120 390)" "255,255,255"
xdotool type --delay 40 abcdefghijklmnopqrstuvwxyz
check "stored runs" "$(poll 10 1 "$dbtool" count "$prefix/db/kf.sqlite3")" "1"
read -r _ _ target seconds < <("$dbtool" last "$prefix/db/kf.sqlite3")
check "stored target" "$target" "A-Z"
check "typed in under 4 s" "$((seconds < 4))" "1"
# The finished drill's input line turns light yellow.
poll 5 255,255,128 pixel "$wid" 338 186 >/dev/null
client_geometry "$wid"
shot="$prefix/finished.png"
import -window root -crop "${CW}x${CH}+$CX+$CY" +repage "$shot"
if [[ -n "${KEYFLOW_SCREENSHOT:-}" ]]; then cp "$shot" "$KEYFLOW_SCREENSHOT"; fi
# Inside the input line's border: 26 letters side by side, and blank space after the last one.
read -r letters gap < <("$shotcheck" glyphs "$shot" 337 186 227 20)
check "letters painted in the input line" "$letters" "26"
check "the last letter is not cut off" "$((gap >= 1))" "1"
# The result line, from its left edge to the window's: its ink reaches as far as the whole text in
# its font (the last full stop has blank space of its own on the right).
result=" ${seconds}秒でタイプしました。自動入力ソフトを使ったでしょう。ズルはだめですよ。"
advance="$("$shotcheck" advance pgothic 9 "$result")"
read -r _ right < <("$shotcheck" ink "$shot" 572 186 $((CW - 572)) 22)
check "the whole result is painted ($right of $advance px)" "$((right >= advance - 12 && right < CW - 572 - 1))" "1"

# During a drill Tab (beside Q) is a wrong key, and the Space after it presses no button: the drill
# goes on to its end.
xdotool mousemove --window "$wid" 354 162 click 1
check "the Q key is marked" "$(poll 10 255,255,255 pixel "$wid" 112 326)" "255,255,255"
xdotool key Tab space Tab Tab space shift+Tab space
xdotool type --delay 40 qrstuvwxyz
check "the drill after Tab and Space is stored" "$(poll 10 2 "$dbtool" count "$prefix/db/kf.sqlite3")" "2"
check "no records window opened" "$(xdotool search --onlyvisible --name '^ 記録$' 2>/dev/null | wc -l)" "0"

# The romaji window, with Alt+W: a word of the learner's own list typed with real keys is stored
# with its kana units.
check "the practice window is active again" "$(activate "$wid" && echo yes)" "yes"
xdotool key alt+w
if rid=$(wait_window ' ローマ字練習$' 10); then
    activate "$rid"
    xdotool key Return
    sleep 0.3
    xdotool type --delay 60 renshuu
    check "the romaji drill is stored" "$(poll 10 "1 4" "$dbtool" words "$prefix/db/kf.sqlite3")" "1 4"
    # The text, next in the chooser: its readings made by MeCab, its two sentences typed, stored as a
    # text's drill from its first sentence.
    xdotool key alt+l Down
    started=no
    for _ in 1 2 3 4 5; do
        xdotool key Return
        [[ "$(poll 2 255,255,255 pixel "$rid" 572 394)" == 255,255,255 ]] && { started=yes; break; }
    done
    check "the text's drill starts at K" "$started" "yes"
    xdotool type --delay 60 'kyouhaamedesu.ashitahaharedesu.'
    check "the text's drill is stored" "$(poll 10 "読み物 text 0 2 17 17" "$dbtool" wordruns "$prefix/db/kf.sqlite3" | tail -n 1)" "読み物 text 0 2 17 17"
    check "its readings are kept beside it" "$(cut -f 2 "$prefix/texts/読み物.yomi.tsv" | grep -v '^#' | grep -c .)" "2"
    # Kana input under a US layout: the list, after the four row drills, typed by where the JIS kana
    # keys are (X key codes: れ ; ん y し d ゅ Shift+8 う 4) and stored in kana input with its kana keys.
    setxkbmap us
    check "the US layout is set" "$(setxkbmap -query | sed -n 's/^layout: *//p')" "us"
    activate "$rid"
    xdotool key alt+a
    # The access key clicks the button a moment later: the keys after it wait for the choice.
    check "kana input is chosen" "$(poll 10 kana "$dbtool" setting "$prefix/db/kf.sqlite3" romaji.input)" "kana"
    xdotool key alt+l Down Down Down Down
    started=no
    for _ in 1 2 3 4 5; do
        xdotool key Return
        [[ "$(poll 2 255,255,255 pixel "$rid" 697 389)" == 255,255,255 ]] && { started=yes; break; }
    done
    check "the kana drill starts at れ" "$started" "yes"
    for code in 47 29 40 shift+17 13; do
        xdotool key "$code"
        sleep 0.06
    done
    check "the kana drill is stored in kana input" "$(poll 10 "自分 kana 1 5 れんしゅう" "$dbtool" kana "$prefix/db/kf.sqlite3")" "自分 kana 1 5 れんしゅう"
    press_in "$rid" Escape
    check "the romaji window closes" "$(for _ in $(seq 50); do xdotool search --onlyvisible --name ' ローマ字練習$' >/dev/null 2>&1 || { echo closed; break; }; sleep 0.1; done)" "closed"
else
    check "the romaji window opens" "no" "yes"
fi

# The end button ends the program with status 0.
xdotool mousemove --window "$wid" 954 14 click 1
wait_exit "$first" 10
check "status after the end button" "$EXIT_STATUS" "0"

# The close box does the same.
"$prefix/bin/keyflow" 2>>"$prefix/first.err" &
third=$!
wid=$(wait_window 'Keyflow\.exe Ver2\.2\.3' 30)
press_in "$wid" alt+F4
wait_exit "$third" 10
check "status after the close box" "$EXIT_STATUS" "0"

if ((failures)); then
    echo "--- stderr of the program"
    cat "$prefix/first.err"
    exit 1
fi
