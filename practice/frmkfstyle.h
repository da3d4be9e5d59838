#pragma once

// The colours, sizes and small helpers that the practice window's source files share.

#include "drills.h"
#include "keyboardpicture.h"

#include <QColor>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>

namespace keyflow::practice {

inline const QColor White(255, 255, 255);
inline const QColor LightYellow(255, 255, 128);
inline constexpr int DemoInterval = 350;
inline constexpr int OutOfSight = 10000;
inline constexpr QSize OuterSize(1024, 650);
inline constexpr int InputIndent = 3;
inline constexpr int ResultRightMargin = 8;
inline const QString DesignCaption = QStringLiteral("青葉工房　タッチタイプ練習");
inline const QString ChoosePrompt = QStringLiteral("どれか選んでください");

// The drill buttons and their prompts, in the order of the drills; the character between the two
// letters is the full-width tilde.
struct DrillButtonSpec {
    const char* name;
    const char16_t* caption;
    int left;
    int width;
    const char16_t* prompt;
};
inline constexpr std::array<DrillButtonSpec, DrillCount> DrillButtons { {
    { "cmdAP", u"A～P(&P)", 248, 73, u"A～P(16文字)をタイプしてください" },
    { "cmdQZ", u"Q～Z(&Q)", 324, 61, u"Q～Z(10文字)をタイプしてください" },
    { "cmdAZ", u"A～Z(&Z)", 388, 73, u"A～Zをタイプしてください" },
} };
// The demonstration types the full alphabet.
inline constexpr int DemoDrill = 2;
static_assert(Drills[DemoDrill].isFullAlphabet());

} // namespace keyflow::practice
