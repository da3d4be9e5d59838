// The save sequence of the practice windows on a real database: a drill stored at once, and one the
// records refuse until the learner has tried again.
#include "fakes.h"
#include "savesequence.h"
#include "storefixture.h"

#include <QTest>
#include <QWidget>

using namespace keyflow;
using namespace keyflow::test;

class tst_SaveSequence : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;

    static PendingRuns OneRun(int second)
    {
        return PendingRuns { { DrillRun(QDateTime(QDate(2024, 5, 7), QTime(9, 0, second)), QStringLiteral("Q-Z"), 5) },
            {} };
    }
    static QString StoredRuns() { return Query(QStringLiteral("select count(*) as n from t_learn")).value(1); }

private slots:
    void initTestCase() { QVERIFY(LoadSqliteLibraries(StageBin).ok()); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = CopyShippedDb(*m_dir);
        QVERIFY(Open(m_db));
    }
    void cleanup() { ClosePracticeDb(); }

    void storedAtOnce()
    {
        QWidget window;
        AskingMessages messages;
        int putBack = 0;
        SaveSequence sequence(window, messages, [&putBack] { ++putBack; });
        QVERIFY(sequence.save(OneRun(1)));
        QCOMPARE(StoredRuns(), QStringLiteral("1"));
        QVERIFY(messages.asked.isEmpty());
        QVERIFY(messages.texts.isEmpty());
        // No box was open, so no key release was lost.
        QCoreApplication::processEvents();
        QCOMPARE(putBack, 0);
    }

    // The records refuse the drill until the learner tries again: it is stored once; a second
    // store asked for from the box's event loop does nothing; the key boxes are put back once the
    // key that ended the drill has passed.
    void storedAfterAsking()
    {
        QWidget window;
        AskingMessages messages;
        int putBack = 0;
        SaveSequence sequence(window, messages, [&putBack] { ++putBack; });
        ClosePracticeDb();
        bool savingWhileAsked = false;
        bool secondStore = true;
        messages.onAsk = [&] {
            if (messages.asked.size() == 1) {
                savingWhileAsked = sequence.saving();
                secondStore = sequence.save(OneRun(2));
            }
            return Open(m_db);
        };
        QVERIFY(sequence.save(OneRun(1)));
        QCOMPARE(messages.asked.size(), 1);
        QVERIFY(savingWhileAsked);
        QVERIFY(!secondStore);
        QVERIFY(!sequence.saving());
        QCOMPARE(StoredRuns(), QStringLiteral("1"));
        QCOMPARE(putBack, 0);
        QTRY_COMPARE(putBack, 1);
    }
};

QTEST_MAIN(tst_SaveSequence)
#include "tst_savesequence.moc"
