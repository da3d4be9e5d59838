// The table of the keyboard picture's boxes, lines and finger labels, built from the keys' rows.
#include "keyboardlayout.h"

#include <algorithm>

namespace keyflow {

namespace {
    // Left edge to left edge of neighbouring letter keys: with KeySize 57 it leaves a 7-pixel gap.
    // The table of other keys writes its positions out, so changing this moves the letters alone.
    constexpr int KeyPitch = 64;

    // Each box is stored at its letter's index, so the result is alphabetical whatever the order
    // of the rows. A letter missing from the rows would leave a null caption and an empty
    // rectangle.
    std::array<KeyBoxSpec, LetterCount> makeLetterKeys()
    {
        // Each letter row starts 8 pixels further right than the row above.
        struct Row {
            const char* letters;
            int left;
            int top;
        };
        // Each row runs on into the punctuation keys of makeOtherKeys at the same pitch: P starts
        // at 108 + 9 * 64 = 684, and "@" follows at 748.
        static constexpr Row rows[]
            = { { "QWERTYUIOP", 108, 320 }, { "ASDFGHJKL", 116, 384 }, { "ZXCVBNM", 124, 448 } };
        // KeyBoxSpec keeps only the pointer, so the captions are string literals, which outlive
        // the table.
        static const char* const captions[LetterCount] = { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",
            "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z" };
        std::array<KeyBoxSpec, LetterCount> keys {};
        for (const Row& row : rows) {
            for (int i = 0; row.letters[i]; ++i) {
                // For S, at i = 1 in the second row, the element is 18 and the box starts at 116 +
                // 64 = 180.
                const int element = row.letters[i] - 'A';
                keys[element]
                    = { element, captions[element], QRect(row.left + i * KeyPitch, row.top, KeySize, KeySize) };
            }
        }
        return keys;
    }

    std::array<KeyBoxSpec, OtherKeyCount> makeOtherKeys()
    {
        const auto key
            = [](int element, const char* caption, int left, int top, int width = KeySize, int height = KeySize) {
                  return KeyBoxSpec { element, caption, QRect(left, top, width, height) };
              };
        std::array<KeyBoxSpec, OtherKeyCount> keys = {
            key(39, "Esc", 28, 216, 81, 35),
            key(40, "Delete", 908, 216, 77, 35),

            key(31, "半全", 28, 256, 61),
            key(10, "1", 96, 256),
            key(11, "2", 160, 256),
            key(12, "3", 224, 256),
            key(13, "4", 288, 256),
            key(14, "5", 352, 256),
            key(15, "6", 416, 256),
            key(16, "7", 480, 256),
            key(17, "8", 544, 256),
            key(18, "9", 608, 256),
            key(19, "0", 672, 256),
            key(20, "-", 736, 256),
            key(21, "^", 800, 256),
            // The yen key: the yen sign itself, which every font draws as one.
            key(22, "\u00a5", 864, 256),
            key(37, "BkSpc", 928, 256),

            key(30, "Tab", 28, 320, 73),
            key(0, "@", 748, 320),
            key(1, "[", 812, 320),
            key(9, "Enter", 880, 320, 105, 120), // reaches down through the home row

            key(29, "CapsLock", 28, 384, 81),
            key(2, ";", 692, 384),
            key(3, ":", 756, 384),
            key(4, "]", 820, 384),

            key(28, "Shift", 28, 448, 89),
            key(5, ",", 572, 448),
            key(6, ".", 636, 448),
            key(7, "/", 700, 448),
            key(8, "", 764, 448),
            key(38, "Shift", 828, 448, 157),

            key(27, "Fn", 28, 512, 41),
            key(26, "Ctrl", 76, 512, 41),
            key(25, "Win", 124, 512),
            key(24, "Alt", 188, 512),
            key(23, "", 252, 512),
            key(32, "", 464, 512),
            key(33, "", 528, 512, 61),
            key(34, "Alt", 596, 512, 45),
            key(35, "PrSn", 648, 512, 45),
            key(36, "Ctrl", 700, 512),
        };
        // The entries are written as they lie on the keyboard, but the result is ordered by
        // element, so that index and element agree. That holds while the numbers 0 to 40 each
        // occur once: an entry removed without lowering OtherKeyCount leaves a zeroed box that
        // sorts to the front and shifts others.
        std::sort(
            keys.begin(), keys.end(), [](const KeyBoxSpec& a, const KeyBoxSpec& b) { return a.element < b.element; });
        return keys;
    }
} // namespace

const std::array<KeyBoxSpec, LetterCount>& LetterKeyLayout()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const auto keys = makeLetterKeys();
    return keys;
}

const std::array<KeyBoxSpec, OtherKeyCount>& OtherKeyLayout()
{
    static const auto keys = makeOtherKeys();
    return keys;
}

QRect SpaceBarRect()
{
    // Fills the bottom row between elements 23 and 32 with the usual gaps: 252 + 57 + 7 = 316, and
    // 316 + 141 + 7 = 464.
    return QRect(316, 512, 141, KeySize);
}

const std::array<LineSpec, FingerLineCount>& FingerLineLayout()
{
    // Each line slants down to the right through the gap between two fingers' key columns.
    static const std::array<LineSpec, FingerLineCount> lines = { {
        { 0, { 164, 324 }, { 188, 504 } },
        { 1, { 228, 320 }, { 252, 504 } },
        { 2, { 292, 320 }, { 316, 504 } },
        { 3, { 548, 320 }, { 572, 504 } },
        { 4, { 612, 320 }, { 636, 504 } },
        { 5, { 676, 320 }, { 700, 504 } },
    } };
    return lines;
}

const std::array<FingerLabelSpec, FingerLabelCount>& FingerLabelLayout()
{
    // Listed from left to right, not by element: the second entry is element 2. Look a label up by
    // its element field, never by its index here.
    static const std::array<FingerLabelSpec, FingerLabelCount> labels = { {
        { 0, "小", 152 },
        { 2, "薬", 204 },
        { 4, "中", 268 },
        { 7, "人", 332 },
        { 6, "人", 544 },
        { 5, "中", 604 },
        { 3, "薬", 664 },
        { 1, "小", 724 },
    } };
    return labels;
}

} // namespace keyflow
