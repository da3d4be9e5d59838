#pragma once

// What a key typed in a Japanese drill stands for.

#include "kanalayout.h"

#include <Qt>

#include <optional>

namespace keyflow {

// A key that types something no spelling holds (Tab, Enter, Backspace, ¥): judged, always wrong.
inline constexpr char NoSpellingKey = '\t';

// The key a press stands for in a drill: its letter in lower case whatever Shift and Caps Lock say;
// the character it types for a digit, a mark or the space (Qt gives the character's key: Key_Comma,
// Key_Exclam, Key_0 …, which are that character's code); NoSpellingKey for the other keys that type
// something; 0 for what is no key of the drill: the keys that type nothing (Shift, Caps Lock, the
// other modifiers, arrows and the like) and every key held with Alt, Ctrl or the logo key, which
// are the window's and the desktop's shortcuts (Alt+R, Ctrl+C, Alt+F4).
char DrillKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The same in kana input, by where the key is (its X key code) and whether Shift is held, whatever
// the active layout makes of it: a key of the layout is judged as the kana it types; the space bar,
// Tab, Enter and Backspace type something no kana is, and are judged wrong; nothing for every other
// key (Shift, Escape, the arrows, the function keys, 全角/半角 and the like) and for every key held with
// Alt, Ctrl or the logo key.
std::optional<KanaKeyPress> KanaDrillKey(int code, Qt::KeyboardModifiers modifiers, const KanaLayout& layout);

} // namespace keyflow
