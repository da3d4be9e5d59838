// The keys of a JIS keyboard by their X key codes: what types a character, which hand, the picture's keys.
#include "keycodes.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <array>

namespace keyflow {

namespace {
    // The letters in the order of their keys' codes: q = 24 ... p = 33, a = 38 ... l = 46, z = 52 ... m = 58.
    struct LetterRow {
        const char* letters;
        // Code of the row's first letter; the rest follow without a gap, so 'e', third in its row,
        // is 24 + 2 = 26.
        int first;
    };
    // Between them the rows hold each letter from a to z exactly once, which letterCode needs to
    // find every one.
    constexpr LetterRow LetterRows[] = { { "qwertyuiop", 24 }, { "asdfghjkl", 38 }, { "zxcvbnm", 52 } };

    // The signs of a JIS keyboard: each key's own and the one Shift gives it.
    struct SignKey {
        char plain;
        char shifted; // 0 for none
        int code;
    };
    // No character stands here twice, so the order of the rows does not change what JisKeyFor
    // finds. The backslash belongs to the Ro key; '|' and the yen sign are handled in JisKeyFor
    // itself.
    constexpr SignKey SignKeys[] = {
        { '1', '!', 10 },
        { '2', '"', 11 },
        { '3', '#', 12 },
        { '4', '$', 13 },
        { '5', '%', 14 },
        { '6', '&', 15 },
        { '7', '\'', 16 },
        { '8', '(', 17 },
        { '9', ')', 18 },
        { '0', 0, 19 },
        { '-', '=', XKey::Minus },
        { '^', '~', XKey::Caret },
        { '@', '`', XKey::At },
        { '[', '{', XKey::BracketLeft },
        { ';', '+', 47 },
        { ':', '*', 48 },
        { ']', '}', XKey::BracketRight },
        { ',', '<', 59 },
        { '.', '>', 60 },
        { '/', '?', XKey::Slash },
        { '\\', '_', XKey::Ro },
        { ' ', 0, XKey::Space },
    };

    // The keys left of the line between T and Y, and their columns above and below.
    constexpr int LeftHandKeys[] = { XKey::Escape, XKey::ZenkakuHankaku, 10, 11, 12, 13, 14, XKey::Tab, 24, 25, 26, 27,
        28, XKey::CapsLock, 38, 39, 40, 41, 42, XKey::LeftShift, 52, 53, 54, 55, 56, XKey::LeftCtrl, XKey::LeftSuper,
        XKey::LeftAlt, XKey::Muhenkan };

    // The picture's other keys by element number (the layout's order).
    constexpr std::array<int, 41> OtherKeyCodes = {
        XKey::At, XKey::BracketLeft, 47, 48, XKey::BracketRight, 59, 60, XKey::Slash, XKey::Ro, XKey::Return, // 0-9
        10, 11, 12, 13, 14, 15, 16, 17, 18, 19, // 10-19: the digits
        XKey::Minus, XKey::Caret, XKey::Yen, XKey::Muhenkan, XKey::LeftAlt, XKey::LeftSuper, XKey::LeftCtrl, // 20-26
        0, XKey::LeftShift, XKey::CapsLock, XKey::Tab, XKey::ZenkakuHankaku, XKey::Henkan, XKey::Katakana, // 27-33
        XKey::RightAlt, XKey::Print, XKey::RightCtrl, XKey::BackSpace, XKey::RightShift, XKey::Escape, // 34-39
        XKey::Delete, // 40
    };

    // Expects a lower-case letter: callers check the range and convert upper case first. 's' is at
    // i = 1 in the row that starts at 38, which gives 39.
    int letterCode(char lower)
    {
        for (const LetterRow& row : LetterRows) {
            for (int i = 0; row.letters[i]; ++i) {
                if (row.letters[i] == lower)
                    return row.first + i;
            }
        }
        // Reached only for a character outside a to z; 0 is the "no key" value throughout this
        // code.
        return 0;
    }
} // namespace

std::optional<JisKey> JisKeyFor(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return JisKey { letterCode(char(u)), false };
    // 'Q' is turned into 'q' for the look-up and gives code 24 with Shift.
    if (u >= u'A' && u <= u'Z')
        return JisKey { letterCode(char(u - u'A' + u'a')), true };
    // The yen sign is not ASCII, so the table of plain chars below cannot hold it.
    if (u == u'¥')
        return JisKey { XKey::Yen, false };
    if (u == u'|')
        return JisKey { XKey::Yen, true };
    for (const SignKey& key : SignKeys) {
        if (u == char16_t(key.plain))
            return JisKey { key.code, false };
        // Without the test for 0, a null character would match the 0 key, whose missing Shift sign
        // is stored as 0.
        if (key.shifted != 0 && u == char16_t(key.shifted))
            return JisKey { key.code, true };
    }
    return std::nullopt;
}

int JisKeyCodeForQtKey(int qtKey)
{
    // These named keys lie outside the printable ASCII range handled after the switch. A Qt key
    // code does not tell left from right, so Shift, Control, Alt and Meta stand for the left key.
    switch (qtKey) {
    case Qt::Key_Shift:
        return XKey::LeftShift;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return XKey::Return;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab, though it is the same key.
    case Qt::Key_Backtab:
        return XKey::Tab;
    case Qt::Key_Backspace:
        return XKey::BackSpace;
    case Qt::Key_Escape:
        return XKey::Escape;
    case Qt::Key_Control:
        return XKey::LeftCtrl;
    case Qt::Key_Alt:
        return XKey::LeftAlt;
    case Qt::Key_CapsLock:
        return XKey::CapsLock;
    case Qt::Key_Delete:
        return XKey::Delete;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
        return XKey::LeftSuper;
    case Qt::Key_Zenkaku_Hankaku:
        return XKey::ZenkakuHankaku;
    case Qt::Key_Muhenkan:
        return XKey::Muhenkan;
    case Qt::Key_Henkan:
        return XKey::Henkan;
    case Qt::Key_Hiragana_Katakana:
        return XKey::Katakana;
    case Qt::Key_Print:
        return XKey::Print;
    case Qt::Key_yen:
        return XKey::Yen;
    default:
        break;
    }
    // Qt's codes of the printable ASCII keys are their characters, the letters' in upper case.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return letterCode(char('a' + (qtKey - Qt::Key_A)));
    // The character's Shift state is dropped, since only the place of the key matters: an
    // apostrophe and a 7 both give 16.
    if (qtKey >= Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde) {
        const std::optional<JisKey> key = JisKeyFor(QChar(qtKey));
        return key ? key->code : 0;
    }
    return 0;
}

bool ScanCodesAreXKeyCodes()
{
    const QString platform = QGuiApplication::platformName();
    // Only the start is compared because Wayland plugins have longer names too, such as
    // "wayland-egl".
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))
        || platform == QLatin1String("offscreen");
}

int PictureKeyCode(const QKeyEvent& event, bool scanCodesAreXKeyCodes)
{
    const quint32 scanCode = event.nativeScanCode();
    // X key codes run from 8 to 255. An event without a native scan code reports 0 and falls
    // through to its Qt key code. A code in range is returned even if the picture has no key for
    // it, so callers must allow for that.
    if (scanCodesAreXKeyCodes && scanCode >= 8 && scanCode <= 255)
        return int(scanCode);
    return JisKeyCodeForQtKey(event.key());
}

// A code not listed counts as right-hand, and that includes the space bar and 0.
bool IsLeftHandKey(int code)
{
    for (const int left : LeftHandKeys) {
        if (left == code)
            return true;
    }
    return false;
}

int ShiftKeyFor(int code)
{
    // For 'a' (38) this is the right Shift, for 'p' (33) the left one.
    return IsLeftHandKey(code) ? XKey::RightShift : XKey::LeftShift;
}

int LetterKeyCode(int index)
{
    // The index is checked before it becomes a char, so letterCode never sees anything but a
    // letter; index 16 is 'q' and gives 24.
    return index >= 0 && index < 26 ? letterCode(char('a' + index)) : 0;
}

int OtherKeyCode(int element)
{
    // The range is checked before the cast, as a negative element would turn into a huge index. A
    // 0 can thus mean either an element out of range or element 27, which has no code.
    return element >= 0 && element < int(OtherKeyCodes.size()) ? OtherKeyCodes[std::size_t(element)] : 0;
}

} // namespace keyflow
