#pragma once

// A real practice window on a real practice database in a temporary folder.

#include "fakes.h"
#include "frmkf.h"
#include "sqliteaccess.h"
#include "storefixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace keyflow::test {

inline const QColor Grey(192, 192, 192);
inline const QColor White(255, 255, 255);
inline const QColor LightYellow(255, 255, 128);

class PracticeFixture {
public:
    // Opens a fresh copy of the shipped database for the whole test run.
    bool openDatabase()
    {
        if (!m_dir.isValid())
            return false;
        const QString path = m_dir.filePath(QStringLiteral("kf.sqlite3"));
        if (!QFile::copy(QStringLiteral(KEYFLOW_STAGE_DIR "/db/kf.sqlite3"), path))
            return false;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok() && Open(path);
    }

    // A clean start for each test: no stored run, no cue played, no message shown.
    void reset()
    {
        clearRuns();
        cues.played.clear();
        messages.texts.clear();
        messages.titles.clear();
    }

    void clearRuns() { QVERIFY(ClearHistory()); }

    // The stored runs, one "ymd hns target sec" text each, in the order they were stored.
    QStringList storedRuns()
    {
        return Query(QStringLiteral(
                         "select ymd || ' ' || hns || ' ' || target || ' ' || sec as run from t_learn order by rowid"))
            .mid(1);
    }

    std::unique_ptr<frmKF> makeWindow()
    {
        auto window = std::make_unique<frmKF>(clock, cues, messages);
        window->SetUpFrame();
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the practice window did not become active");
        return window;
    }

    TestClock clock;
    RecordingCuePlayer cues;
    RecordingMessages messages;

private:
    QTemporaryDir m_dir;
};

template <typename T = QWidget> T* child(QWidget* window, const QString& name)
{
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qFatal("no control named %s", qPrintable(name));
    return widget;
}

inline QLineEdit* key(QWidget* window, int index)
{
    return child<QLineEdit>(window, QStringLiteral("txtKey_%1").arg(index));
}

inline QLineEdit* letterKey(QWidget* window, char letter)
{
    return key(window, letter - 'A');
}

inline QColor keyColor(QWidget* window, int index)
{
    return key(window, index)->palette().color(QPalette::Base);
}

// Presses and releases a key where a typed key arrives: at the widget with the focus.
inline void typeKey(QWidget* window, Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, code, modifiers);
}

inline void typeLetters(QWidget* window, const char* letters)
{
    for (const char* c = letters; *c; ++c)
        typeKey(window, static_cast<Qt::Key>(Qt::Key_A + (*c - 'A')));
}

} // namespace keyflow::test
