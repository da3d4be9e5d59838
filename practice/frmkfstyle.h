#pragma once

// The colours, sizes and small helpers that the practice window's source files share.

#include <QColor>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QWidget>

namespace keyflow::practice {

inline const QColor RestingKeyColor(192, 192, 192);
inline const QColor White(255, 255, 255);
inline const QColor LightYellow(255, 255, 128);
inline const QColor DisabledKeyText(96, 96, 96);
inline constexpr int PressOffset = 4;
inline constexpr int DemoInterval = 350;
inline constexpr int OutOfSight = 10000;
inline constexpr QSize OuterSize(1024, 650);
inline constexpr int InputIndent = 3;
inline constexpr int ResultRightMargin = 8;
inline const QString DesignCaption = QStringLiteral("青葉工房　タッチタイプ練習");
inline const QString ChoosePrompt = QStringLiteral("どれか選んでください");

// The colour of one role in every colour group, so that it stays the same whatever the focus.
inline void setBackground(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, role, color);
    widget->setPalette(palette);
}

} // namespace keyflow::practice
