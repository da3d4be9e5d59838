// The windows' designed fonts and the installed Japanese families that stand in for them.
#pragma once

#include <QFont>
#include <QString>

namespace keyflow {

// The Windows fonts the windows are designed with, or the nearest installed Japanese family.
enum class FontRole {
    Gothic, // "ＭＳ ゴシック": fixed pitch, a full-width character two half-width cells wide
    PGothic, // "ＭＳ Ｐゴシック": proportional
    FixedSys // "FixedSys"
};

QString FontFamily(FontRole role);
QFont JapaneseFont(FontRole role, double pointSize, bool bold = false);

// True when one of the Japanese families of the windows (the Windows ones or those that replace
// them) is installed.
bool JapaneseFontInstalled();

// What the learner is told when none is: in English too, since every Japanese text then shows as a
// row of boxes, with the Debian packages that bring one.
QString NoJapaneseFontText();

// The font at its own size, or smaller in steps of about a pixel until the text is at most the
// width wide: a box sized for the designed font's narrower letters still shows the whole text.
QFont FitToWidth(QFont font, const QString& text, double width);

} // namespace keyflow
