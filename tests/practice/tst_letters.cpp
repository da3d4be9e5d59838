// The letters of typed drills as the practice window counts and stores them.
#include "practicewindow.h"
#include "storefixture.h"

#include <QKeyEvent>
#include <QTimer>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// Plays a typed sequence, 100 ms apart on the test clock: a letter is pressed and released; '+' is
// Shift, '^' Caps Lock, '1' the digit key, ',' the comma key. Before a letter, '(' presses it and
// holds it, '%' is a press of it the system repeats without saying so, '*' one it flags as repeated,
// '=' a release and a press of one moment, unflagged (an X server's repeat the toolkit did not
// notice), ')' releases it.
void Play(QWidget* window, TestClock& clock, const QString& sequence)
{
    for (qsizetype i = 0; i < sequence.size(); ++i) {
        const QChar c = sequence.at(i);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        if (QStringLiteral("(%*=)").contains(c)) {
            const QChar letter = sequence.at(++i);
            const auto code = static_cast<Qt::Key>(Qt::Key_A + (letter.unicode() - u'A'));
            const auto send = [&](QEvent::Type type, bool flagged) {
                QKeyEvent event(type, code, Qt::NoModifier, letter.toLower(), flagged);
                event.setTimestamp(quint64(clock.monotonicMs()));
                QApplication::sendEvent(target, &event);
            };
            if (c == u'=' || c == u')')
                send(QEvent::KeyRelease, false);
            if (c != u')')
                send(QEvent::KeyPress, c == u'*');
        } else if (c == u'+') {
            QTest::keyClick(target, Qt::Key_Shift);
        } else if (c == u'^') {
            QTest::keyClick(target, Qt::Key_CapsLock);
        } else if (c == u'1') {
            QTest::keyClick(target, Qt::Key_1);
        } else if (c == u',') {
            QTest::keyClick(target, Qt::Key_Comma);
        } else {
            QTest::keyClick(target, static_cast<Qt::Key>(Qt::Key_A + (c.unicode() - u'A')));
        }
        clock.advance(0.1);
    }
}

// The stored letters, one "letter misses ms" text each (ms empty for NULL), in the order stored.
QStringList StoredLetters()
{
    return Query(
        QStringLiteral("select letter || ' ' || misses || ' ' || ifnull(ms, '') as k from t_key order by run, pos"))
        .mid(1);
}

QString LetterRun(const QString& letters, const QList<int>& misses, const QList<int>& ms)
{
    QStringList rows;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        rows << QStringLiteral("%1 %2 %3")
                    .arg(letters.at(i))
                    .arg(misses.value(i))
                    .arg(ms.value(i) < 0 ? QString() : QString::number(ms.value(i)));
    }
    return rows.join(u'|');
}

} // namespace

class tst_letters : public QObject {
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

    void typedSequences_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("expected"); // the stored letters, "letter misses ms" joined by |

        const QList<int> even { -1, 100, 100, 100, 100, 100, 100, 100, 100, 100 };
        QTest::newRow("clean Q-Z") << "cmdQZ"
                                   << "QRSTUVWXYZ" << LetterRun("QRSTUVWXYZ", {}, even);
        QTest::newRow("wrong letters") << "cmdQZ"
                                       << "QARBBSTUVWXYZ"
                                       << LetterRun("QRSTUVWXYZ", { 0, 1, 2 },
                                              { -1, 200, 300, 100, 100, 100, 100, 100, 100, 100 });
        QTest::newRow("shift, caps lock and other keys are no misses")
            << "cmdQZ"
            << "Q+R^S1,TUVWXYZ" << LetterRun("QRSTUVWXYZ", {}, { -1, 200, 200, 300, 100, 100, 100, 100, 100, 100 });
        // The system repeats a held key: the learner made one mistake, however long it was held,
        // whether the system flags its repeats or not.
        QTest::newRow("a held key is one miss")
            << "cmdQZ"
            << "Q(Q*Q*Q)QRSTUVWXYZ"
            << LetterRun("QRSTUVWXYZ", { 0, 1 }, { -1, 500, 100, 100, 100, 100, 100, 100, 100, 100 });
        QTest::newRow("a held key whose repeats are not flagged is one miss")
            << "cmdQZ"
            << "Q(Q%Q%Q)QRSTUVWXYZ"
            << LetterRun("QRSTUVWXYZ", { 0, 1 }, { -1, 500, 100, 100, 100, 100, 100, 100, 100, 100 });
        QTest::newRow("a held key whose repeats are releases and presses of one moment is one miss")
            << "cmdQZ"
            << "Q(Q=Q=Q)QRSTUVWXYZ"
            << LetterRun("QRSTUVWXYZ", { 0, 1 }, { -1, 500, 100, 100, 100, 100, 100, 100, 100, 100 });
        QTest::newRow("a wrong key held, then pressed again")
            << "cmdQZ"
            << "Q(X%X%X)XXRSTUVWXYZ"
            << LetterRun("QRSTUVWXYZ", { 0, 2 }, { -1, 600, 100, 100, 100, 100, 100, 100, 100, 100 });
        // A repeat types nothing, even where it is the letter expected; the key held is judged again
        // once released.
        QTest::newRow("a repeat types nothing")
            << "cmdAP"
            << "(BA%B)BBCDEFGHIJKLMNOP"
            << LetterRun("ABCDEFGHIJKLMNOP", { 1 },
                   { -1, 300, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100 });
        // The letters on either side of the expected one are wrong keys like any other.
        QTest::newRow("the next and the previous letter")
            << "cmdQZ"
            << "QSQRTSTUVWXYZ"
            << LetterRun("QRSTUVWXYZ", { 0, 2, 1 }, { -1, 300, 200, 100, 100, 100, 100, 100, 100, 100 });
        QTest::newRow("a wrong key before the first letter") << "cmdQZ"
                                                             << "AZQRSTUVWXYZ" << LetterRun("QRSTUVWXYZ", { 2 }, even);
        // The window saw no press of the key before (it went down in another window): it types.
        QTest::newRow("a flagged press of a key not down types it")
            << "cmdAP"
            << "*AB*CDEFGHIJKLMNOP"
            << LetterRun("ABCDEFGHIJKLMNOP", {},
                   { -1, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100 });
    }
    void typedSequences()
    {
        QFETCH(QString, button);
        QFETCH(QString, sequence);
        QFETCH(QString, expected);
        auto w = f.makeWindow();
        QTest::mouseClick(child<QPushButton>(w.get(), button), Qt::LeftButton);
        Play(w.get(), f.clock, sequence);
        QCOMPARE(w->sessionMode(), QStringLiteral("選択"));
        QCOMPARE(f.storedRuns().size(), 1);
        QCOMPARE(StoredLetters().join(u'|'), expected);
        // The letters belong to their run's row.
        const QStringList runs = Query(QStringLiteral(
            "select count(*) as n from t_key k where exists (select 1 from t_learn r where r.rowid = k.run)"));
        QCOMPARE(runs.value(1).toInt(), StoredLetters().size());
    }

    void twoDrillsInOneSecond()
    {
        auto w = f.makeWindow();
        f.clock.set(QDate(2024, 5, 7), 9 * 3600);
        for (int drill = 0; drill < 2; ++drill) {
            QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("cmdQZ")), Qt::LeftButton);
            for (char c = 'Q'; c <= 'Z'; ++c) {
                typeKey(w.get(), static_cast<Qt::Key>(Qt::Key_A + (c - 'A')));
                f.clock.advance(0.01);
            }
            // A wrong key between the drills belongs to neither.
            typeKey(w.get(), Qt::Key_B);
            f.clock.advance(0.02);
        }
        QCOMPARE(f.storedRuns(), QStringList(2, QStringLiteral("2024/05/07 09:00:00 Q-Z 0")));
        const QStringList letters = StoredLetters();
        QCOMPARE(letters.size(), 20);
        const QString oneDrill = LetterRun("QRSTUVWXYZ", {}, { -1, 10, 10, 10, 10, 10, 10, 10, 10, 10 });
        QCOMPARE(letters.join(u'|'), oneDrill + u'|' + oneDrill);
        // Each run keeps its own ten letters, though both share the day, the second and the drill.
        QCOMPARE(Query(QStringLiteral("select count(*) as n from t_key group by run")),
            QStringList({ QStringLiteral("n"), QStringLiteral("10"), QStringLiteral("10") }));
    }

    void cancelledDrillRecordsNothing()
    {
        auto w = f.makeWindow();
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("cmdAZ")), Qt::LeftButton);
        Play(w.get(), f.clock, QStringLiteral("ABXC"));
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("cmdCancel")), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("cmdQZ")), Qt::LeftButton);
        Play(w.get(), f.clock, QStringLiteral("QRSTUVWXYZ"));
        // The new drill starts afresh: no miss and no time carried over from the cancelled one.
        QCOMPARE(StoredLetters().join(u'|'),
            LetterRun("QRSTUVWXYZ", {}, { -1, 100, 100, 100, 100, 100, 100, 100, 100, 100 }));
    }

    void demonstrationRecordsNothing()
    {
        auto w = f.makeWindow();
        QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("cmdDemo")), Qt::LeftButton);
        w->timer()->setInterval(15);
        // The learner's own wrong key during the demonstration is no miss either.
        typeKey(w.get(), Qt::Key_X);
        QTRY_VERIFY_WITH_TIMEOUT(!w->timer()->isActive(), 10000);
        QCOMPARE(
            child<QLabel>(w.get(), QStringLiteral("lblInput"))->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        QVERIFY(f.storedRuns().isEmpty());
        QVERIFY(StoredLetters().isEmpty());
        QVERIFY(w->letterLog().letters().isEmpty());
    }
};

QTEST_MAIN(tst_letters)
#include "tst_letters.moc"
