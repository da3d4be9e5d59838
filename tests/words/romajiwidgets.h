// The widgets of the romaji window and its dialogs found by name (a missing one ends the test at
// once), and the keys its keyboard picture marks, for their widget tests.
#pragma once

#include <QWidget>
#include <QtGlobal>

namespace keyflow::test {

template <typename T> inline T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    if (!child)
        qFatal("no %s", name);
    return child;
}

// A key box of the picture marked as the next key: white and bold.
inline bool Marked(QWidget* key)
{
    return key->palette().color(QPalette::Base) == QColor(255, 255, 255) && key->font().bold();
}

} // namespace keyflow::test
