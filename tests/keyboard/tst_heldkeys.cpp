// Which keys are down, from the key events alone: the presses that are repeats, however the system
// says so, and keys known by where they are.
#include "heldkeys.h"

#include <QKeyEvent>
#include <QTest>

using namespace keyflow;

namespace {
struct Stroke {
    bool press;
    Qt::Key key;
    quint32 scanCode;
    bool flagged;
    quint64 moment = 0;
};
} // namespace

Q_DECLARE_METATYPE(QList<Stroke>)

class tst_heldkeys : public QObject {
    Q_OBJECT
private slots:
    void repeats_data()
    {
        QTest::addColumn<QList<Stroke>>("strokes");
        QTest::addColumn<QString>("repeats"); // for each press, 'r' a repeat, '-' not
        const auto down = [](Qt::Key key, quint32 scan = 0, bool flagged = false) {
            return Stroke { true, key, scan, flagged };
        };
        const auto up = [](Qt::Key key, quint32 scan = 0, bool flagged = false) {
            return Stroke { false, key, scan, flagged };
        };
        QTest::newRow("pressed and released twice")
            << QList<Stroke> { down(Qt::Key_A), up(Qt::Key_A), down(Qt::Key_A), up(Qt::Key_A) } << "--";
        QTest::newRow("repeats not flagged") << QList<Stroke> { down(Qt::Key_A), down(Qt::Key_A), down(Qt::Key_A),
            up(Qt::Key_A), down(Qt::Key_A) } << "-rr-";
        QTest::newRow("a flagged release before each repeat") << QList<Stroke> { down(Qt::Key_A),
            up(Qt::Key_A, 0, true), down(Qt::Key_A, 0, true), up(Qt::Key_A, 0, true), down(Qt::Key_A, 0, true),
            up(Qt::Key_A) } << "-rr";
        // An X server's repeat: a release and a press of the same moment, the toolkit's flag or none.
        QTest::newRow("a release and a press of one moment") << QList<Stroke> { { true, Qt::Key_A, 38, false, 10 },
            { false, Qt::Key_A, 38, false, 500 }, { true, Qt::Key_A, 38, false, 500 },
            { false, Qt::Key_A, 38, false, 540 }, { true, Qt::Key_A, 38, false, 540 },
            { false, Qt::Key_A, 38, false, 600 }, { true, Qt::Key_A, 38, false, 700 } }
                                                             << "-rr-";
        QTest::newRow("events without a moment")
            << QList<Stroke> { down(Qt::Key_A), up(Qt::Key_A), down(Qt::Key_A) } << "--";
        QTest::newRow("another key between")
            << QList<Stroke> { down(Qt::Key_A), down(Qt::Key_B), down(Qt::Key_A) } << "--r";
        // Shift released before the key: the release names the unshifted key, where the key is the same.
        QTest::newRow("a key released after its Shift, by scan code")
            << QList<Stroke> { down(Qt::Key_Apostrophe, 16), up(Qt::Key_7, 16), down(Qt::Key_Apostrophe, 16) } << "--";
        QTest::newRow("a key without a scan code is not one with it")
            << QList<Stroke> { down(Qt::Key_A, 38), down(static_cast<Qt::Key>(38)) } << "--";
    }
    void repeats()
    {
        QFETCH(QList<Stroke>, strokes);
        QFETCH(QString, repeats);
        HeldKeys held;
        QString got;
        for (const Stroke& stroke : strokes) {
            QKeyEvent event(stroke.press ? QEvent::KeyPress : QEvent::KeyRelease, stroke.key, Qt::NoModifier,
                stroke.scanCode, 0, 0, QString(), stroke.flagged);
            event.setTimestamp(stroke.moment);
            if (stroke.press)
                got += held.press(event) ? u'r' : u'-';
            else
                held.release(event);
        }
        QCOMPARE(got, repeats);
    }

    // A window that loses the keyboard never hears of the keys released meanwhile.
    void clear()
    {
        HeldKeys held;
        const QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QVERIFY(!held.press(press));
        held.clear();
        QVERIFY(!held.press(press));
        QVERIFY(held.press(press));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
        release.setTimestamp(20);
        held.release(release);
        held.clear();
        QKeyEvent again(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        again.setTimestamp(20);
        QVERIFY(!held.press(again));
    }
};

QTEST_GUILESS_MAIN(tst_heldkeys)
#include "tst_heldkeys.moc"
