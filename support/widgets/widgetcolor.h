// Setting a widget's colour in every colour group.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace keyflow {

// The colour of one role in every colour group, so that it stays the same whatever the focus.
inline void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, role, color);
    widget->setPalette(palette);
}

} // namespace keyflow
