#pragma once

// The romaji window's guide line and how a wrong key shows, in colours readable on the window's grey.

#include <QColor>

namespace keyflow {

// What is typed of the word, in the blue of the reading's typed kana; what is still to type, black,
// clear on the grey (11:1); the next letter after a wrong key, for a moment, dark red and underlined.
inline const QColor GuideTypedColor(28, 95, 176);
inline const QColor GuideRestColor(0, 0, 0);
inline const QColor GuideMissColor(160, 0, 0);
// The mistyped key on the keyboard picture, for the same moment.
inline const QColor MissedKeyColor(255, 150, 150);
inline constexpr int MissShownMs = 600;

} // namespace keyflow
