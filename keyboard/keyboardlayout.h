// The layout of the Japanese keyboard picture: every box, line and label in the practice window's pixels.
#pragma once

#include <QRect>
#include <QString>

#include <array>

namespace keyflow {

// The picture of a Japanese-layout keyboard, as designed in pixels of the practice window.

struct KeyBoxSpec {
    int element;
    const char* caption; // UTF-8
    QRect rect;
};

struct LineSpec {
    int element;
    QPoint from;
    QPoint to;
};

struct FingerLabelSpec {
    int element;
    const char* caption;
    int left;
};

inline constexpr int LetterCount = 26;
inline constexpr int OtherKeyCount = 41;
inline constexpr int FingerLineCount = 6;
inline constexpr int FingerLabelCount = 8;
inline constexpr int KeySize = 57;
inline constexpr int FingerLabelTop = 576;

// Element n - 1 is the key of letter number n (A = 0).
const std::array<KeyBoxSpec, LetterCount>& LetterKeyLayout();
// Ordered by element number, 0 to 40.
const std::array<KeyBoxSpec, OtherKeyCount>& OtherKeyLayout();
QRect SpaceBarRect();
const std::array<LineSpec, FingerLineCount>& FingerLineLayout();
const std::array<FingerLabelSpec, FingerLabelCount>& FingerLabelLayout();

} // namespace keyflow
