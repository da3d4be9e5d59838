// Keys that a drill must not let through to the window's buttons, and key boxes that must never
// stay down: the learner's hands on the keyboard, the real window's keys and activation.
#include "practicewindow.h"

#include <QTimer>

using namespace keyflow;
using namespace keyflow::test;

class tst_strayKeys : public QObject {
    Q_OBJECT
private:
    PracticeFixture f;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(f.openDatabase());
    }
    void init() { f.reset(); }

    // Tab sits beside Q: during a drill or the demonstration it is a wrong key, and the Space that
    // follows presses no button (reset, end, records).
    void tabThenSpace_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("drill, Tab once") << "cmdQZ" << 1 << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("drill, Tab twice") << "cmdQZ" << 2 << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("drill, Shift+Tab") << "cmdQZ" << 1 << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("demonstration, Tab twice") << "cmdDemo" << 2 << Qt::KeyboardModifiers(Qt::NoModifier);
    }
    void tabThenSpace()
    {
        QFETCH(QString, start);
        QFETCH(int, tabs);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        auto w = f.makeWindow();
        child<QCheckBox>(w.get(), QStringLiteral("chkSound"))->setChecked(true);
        QTest::mouseClick(child<QPushButton>(w.get(), start), Qt::LeftButton);
        const QString mode = w->sessionMode();
        QWidget* holder = QApplication::focusWidget();
        f.cues.played.clear();
        bool recordsOpened = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&recordsOpened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                recordsOpened = true;
                modal->close();
            }
        });
        watch.start(0);
        for (int i = 0; i < tabs; ++i)
            typeKey(w.get(), Qt::Key_Tab, modifiers);
        QCOMPARE(QApplication::focusWidget(), holder);
        typeKey(w.get(), Qt::Key_Space);
        typeKey(w.get(), Qt::Key_Return);
        QTest::qWait(50);
        QVERIFY(!recordsOpened);
        QVERIFY(w->isVisible());
        QCOMPARE(w->sessionMode(), mode);
        if (start == u"cmdQZ") {
            // Tab (and Shift), Space and Enter were wrong keys of the drill, each with its cue; Q is
            // still expected.
            const int shifts = modifiers & Qt::ShiftModifier ? tabs : 0;
            QCOMPARE(f.cues.played, QStringList(tabs + shifts + 2, QStringLiteral("notify.wav")));
            QCOMPARE(w->currentLetter(), 17);
            typeLetters(w.get(), "QRSTUVWXYZ");
            QCOMPARE(f.storedRuns().size(), 1);
        }
        // Once the drill is over the Tab key moves the focus again.
        child<QPushButton>(w.get(), QStringLiteral("cmdCancel"))->click();
        QWidget* before = QApplication::focusWidget();
        typeKey(w.get(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != before);
    }

    // A button clicked during a drill does its work, but the focus does not stay on it for the keys.
    void clickedCheckBoxKeepsNoFocus()
    {
        auto w = f.makeWindow();
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("cmdAZ")), Qt::LeftButton);
        auto* guide = child<QCheckBox>(w.get(), QStringLiteral("Check1"));
        QTest::mouseClick(guide, Qt::LeftButton);
        QVERIFY(guide->isChecked());
        QVERIFY(QApplication::focusWidget() != guide);
        typeKey(w.get(), Qt::Key_Space);
        QVERIFY(guide->isChecked());
    }

    // A letter whose release went to another window does not stay down, and an activation takes the
    // resting tops from the layout, never from a box left down.
    void noBoxStaysDown()
    {
        auto w = f.makeWindow();
        QLineEdit* g = letterKey(w.get(), 'G');
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_G);
        QCOMPARE(g->y(), 388);
        // The window loses the keyboard with the key still held.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(w.get(), &deactivate);
        QCOMPARE(g->y(), 384);

        QTest::keyPress(QApplication::focusWidget(), Qt::Key_G);
        QCOMPARE(g->y(), 388);
        w->Activate();
        QCOMPARE(g->y(), 384);
        QCOMPARE(w->keyRestTop('G' - 'A'), 384);
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_G);
        QCOMPARE(g->y(), 388);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_G);
        QCOMPARE(g->y(), 384);
    }
};

QTEST_MAIN(tst_strayKeys)
#include "tst_straykeys.moc"
