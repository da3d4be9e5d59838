// The widgets of the romaji window and its dialogs found by name for their widget tests, a missing
// one ending the test at once.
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

} // namespace keyflow::test
