#pragma once

// The keys of a JIS keyboard by X key code: the key a character needs, the hand, the picture's keys.

#include <QChar>

#include <optional>

class QKeyEvent;

namespace keyflow {

// Keys by where they are: their X key code, the evdev scan code + 8, which is what a key event's
// native scan code is on X11 and Wayland and what the kana layout's table names.
namespace XKey {
    inline constexpr int Escape = 9;
    inline constexpr int Digit1 = 10; // to Digit0 = 19
    inline constexpr int Minus = 20; // the key right of 0 (ほ)
    inline constexpr int Caret = 21;
    inline constexpr int BackSpace = 22;
    inline constexpr int Tab = 23;
    inline constexpr int At = 34; // ゛
    inline constexpr int BracketLeft = 35; // ゜
    inline constexpr int Return = 36;
    inline constexpr int LeftCtrl = 37;
    inline constexpr int ZenkakuHankaku = 49;
    inline constexpr int LeftShift = 50;
    inline constexpr int BracketRight = 51; // む
    inline constexpr int Slash = 61;
    inline constexpr int RightShift = 62;
    inline constexpr int LeftAlt = 64;
    inline constexpr int Space = 65;
    inline constexpr int CapsLock = 66;
    inline constexpr int Ro = 97; // the backslash key left of the right Shift (ろ)
    inline constexpr int Henkan = 100;
    inline constexpr int Katakana = 101;
    inline constexpr int Muhenkan = 102;
    inline constexpr int RightCtrl = 105;
    inline constexpr int Print = 107;
    inline constexpr int RightAlt = 108;
    inline constexpr int Delete = 119;
    inline constexpr int Yen = 132; // the ¥ key right of ^ (ー)
    inline constexpr int LeftSuper = 133;
} // namespace XKey

// A key to press on a JIS keyboard, and whether Shift is held with it.
struct JisKey {
    int code = 0;
    bool shift = false;
    friend bool operator==(const JisKey&, const JisKey&) = default;
};

// The key that types a character on a JIS keyboard (the romaji guide's letters, digits, signs and
// space): '-' is the key right of 0, '\'' Shift+7, '!' Shift+1, '?' Shift+/, '~' Shift+^, '[' the
// key right of @; an upper-case letter is its key with Shift. Nothing for a character no key types.
std::optional<JisKey> JisKeyFor(QChar c);

// The JIS key a Qt key code stands for, for an event that says nothing of where its key is: the key
// that types the character (Key_Apostrophe and Key_7 both the 7 key), and the keys that type none
// (Shift as the left one, Return, Tab ...); 0 when none.
int JisKeyCodeForQtKey(int qtKey);

// Whether this platform's native scan codes are X key codes (X11 and Wayland; offscreen as well,
// whose events come from tests that give the code themselves or none).
bool ScanCodesAreXKeyCodes();

// The picture's key an event is for: where the key is, from the native scan code where the platform
// gives X key codes, otherwise the JIS key its Qt key code stands for; 0 when none.
int PictureKeyCode(const QKeyEvent& event, bool scanCodesAreXKeyCodes = ScanCodesAreXKeyCodes());

// Whether the left hand types the key, as touch typing divides a JIS keyboard (1-5, Q-T, A-G, Z-B).
bool IsLeftHandKey(int code);
// The Shift key the other hand holds while one hand types the key.
int ShiftKeyFor(int code);

// The X key code of each key of the picture: the letter keys by letter (A = 0), the other keys by
// element number, 0 for a key with none (Fn).
int LetterKeyCode(int index);
int OtherKeyCode(int element);

} // namespace keyflow
