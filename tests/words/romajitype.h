// Typing into the romaji window as a keyboard does, for its widget tests.
#pragma once

#include <QApplication>
#include <QTest>

namespace keyflow::test {

// Each key as Qt reports it: a letter's key whatever the case; a digit's, a mark's or the space's
// key is its character's code (Key_Comma, Key_Exclam, Key_1, Key_Space).
inline void Type(QWidget* window, const QString& keys)
{
    for (const QChar c : keys) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        if (c >= u'a' && c <= u'z')
            QTest::keyClick(target, static_cast<Qt::Key>(Qt::Key_A + (c.unicode() - u'a')));
        else
            QTest::keyClick(target, static_cast<Qt::Key>(c.unicode()), Qt::NoModifier);
    }
}

} // namespace keyflow::test
