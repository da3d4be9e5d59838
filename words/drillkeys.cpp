// What a key typed in a Japanese drill stands for: a letter, a mark, a wrong key or nothing.
#include "drillkeys.h"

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

} // namespace keyflow
