// What a key typed in a Japanese drill stands for, in either input: a letter or a kana key, a mark, a
// wrong key or nothing.
#include "drillkeys.h"

#include <algorithm>
#include <iterator>

namespace keyflow {

char DrillKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<char>('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return static_cast<char>(key);
    if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace
        || key == Qt::Key_yen)
        return NoSpellingKey;
    return 0;
}

std::optional<KanaKeyPress> KanaDrillKey(int code, Qt::KeyboardModifiers modifiers, const KanaLayout& layout)
{
    if (modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return std::nullopt;
    // The X key codes of the space bar, Tab, Enter, Backspace and the keypad's Enter.
    constexpr int TypingKeys[] = { 65, 23, 36, 22, 104 };
    const bool typing = std::find(std::begin(TypingKeys), std::end(TypingKeys), code) != std::end(TypingKeys);
    if (!typing && !layout.keyAt(code))
        return std::nullopt;
    return KanaKeyPress { code, modifiers.testFlag(Qt::ShiftModifier) };
}

} // namespace keyflow
