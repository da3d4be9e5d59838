// Storing and deleting alphabet runs: the row, its identity, its letters and the day summaries, all
// in one transaction.
#include "daysummary.h"
#include "runs.h"
#include "sqlitebound.h"
#include "storefixture.h"
#include "wordruns.h"

#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

using namespace keyflow;
using namespace keyflow::test;

namespace {

int Count(const QString& table)
{
    return Query(QStringLiteral("select count(*) as n from ") + table).value(1).toInt();
}

// The summaries as the store keeps them, one "ymd target runs best" or "ymd letter typed misses
// ms_total timed" text each.
QStringList Summaries()
{
    return Query(QStringLiteral("select ymd || ' ' || target || ' ' || runs || ' ' || best as s from t_day_run "
                                "order by ymd, target"))
               .mid(1)
        + Query(QStringLiteral("select ymd || ' ' || letter || ' ' || typed || ' ' || misses || ' ' || ms_total || ' ' "
                               "|| timed as s from t_day_key order by ymd, letter"))
              .mid(1);
}

// The summaries as they follow from the tables, made anew in a transaction that is rolled back.
QStringList RebuiltSummaries()
{
    SqlTransaction transaction;
    if (!RebuildDaySummaries().ok())
        return { QStringLiteral("rebuild failed") };
    return Summaries();
}

const QDateTime Moment(QDate(2024, 5, 7), QTime(9, 30, 15));

} // namespace

class tst_runs : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(LoadSqliteLibraries(StageBin).ok()); }
    void init() { QVERIFY(Open(CopyShippedDb(m_dir))); }

    // Identities are unique, and those made later sort later: each store adds to the end of their index.
    void identitiesFollowTime()
    {
        QSet<QString> made;
        QString previous;
        for (int i = 0; i < 2000; ++i) {
            const QString id = NewRunId();
            // A UUID of version 7, of the standard variant.
            QVERIFY(!QUuid::fromString(id).isNull());
            QCOMPARE(id.at(14), u'7');
            QVERIFY(QStringLiteral("89ab").contains(id.at(19)));
            QVERIFY(!made.contains(id));
            made.insert(id);
            if (i % 500 == 0) {
                QVERIFY2(previous < id, qPrintable(previous + u' ' + id));
                previous = id;
                QThread::msleep(2);
            }
        }
    }
    void cleanup() { ClosePracticeDb(); }

    void storesTheRunWithItsLetters()
    {
        const PracticeRun run = LetterRun(Moment, QStringLiteral("Q-Z"), 4, { 2, 0, 1 }, { -1, 250, 310 });
        QVERIFY(StorePracticeRuns({ run }).ok());
        QCOMPARE(
            Query(QStringLiteral("select ymd || ' ' || hns || ' ' || target || ' ' || sec as r from t_learn")).mid(1),
            QStringList { QStringLiteral("2024/05/07 09:30:15 Q-Z 4") });
        QCOMPARE(Query(QStringLiteral("select uid || ' ' || learn as u from t_run")).mid(1),
            QStringList { run.id + QStringLiteral(" 1") });
        const QStringList keys = Query(
            QStringLiteral("select run || ' ' || pos || ' ' || letter || ' ' || misses || ' ' || ifnull(ms, 'null') "
                           "as k from t_key order by run, pos"))
                                     .mid(1);
        QCOMPARE(keys.size(), 10);
        QCOMPARE(keys.at(0), QStringLiteral("1 0 Q 2 null"));
        QCOMPARE(keys.at(1), QStringLiteral("1 1 R 0 250"));
        QCOMPARE(keys.at(2), QStringLiteral("1 2 S 1 310"));
        QCOMPARE(Summaries().first(), QStringLiteral("2024/05/07 Q-Z 1 4"));
        QCOMPARE(Summaries().at(1), QStringLiteral("2024/05/07 Q 1 2 0 0"));
        QCOMPARE(Summaries().at(2), QStringLiteral("2024/05/07 R 1 0 250 1"));
    }

    void failedStoreLeavesNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("misses");
        QTest::newRow("negative misses") << QString() << -1;
        QTest::newRow("the letters table fails") << QStringLiteral(
            "create trigger no_keys before insert on t_key begin select raise(abort, 'disk full'); end")
                                                 << 0;
        QTest::newRow("the summary fails") << QStringLiteral(
            "create trigger no_days before insert on t_day_key begin select raise(abort, 'disk full'); end")
                                           << 0;
    }
    void failedStoreLeavesNothing()
    {
        QFETCH(QString, setup);
        QFETCH(int, misses);
        QVERIFY(StorePracticeRuns({ LetterRun(Moment.addDays(-1), QStringLiteral("A-P"), 9) }).ok());
        const QStringList summaries = Summaries();
        if (!setup.isEmpty())
            QVERIFY(Exec({ setup }));
        QVERIFY(!StorePracticeRuns({ LetterRun(Moment, QStringLiteral("A-P"), 7, { 0, 0, 0, misses }) }).ok());
        QCOMPARE(Count(QStringLiteral("t_learn")), 1);
        QCOMPARE(Count(QStringLiteral("t_run")), 1);
        QCOMPARE(Count(QStringLiteral("t_key")), 16);
        QCOMPARE(Summaries(), summaries);
        // No transaction is left open: the next run is stored.
        QVERIFY(Exec(
            { QStringLiteral("drop trigger if exists no_keys"), QStringLiteral("drop trigger if exists no_days") }));
        QVERIFY(StorePracticeRuns({ LetterRun(Moment, QStringLiteral("A-P"), 7) }).ok());
        QCOMPARE(Count(QStringLiteral("t_learn")), 2);
    }

    void aValueCannotBecomeStatement()
    {
        // A text goes in as a bound value: quotes and statement text stay text, and the table's check
        // refuses it.
        const Outcome outcome = SQLite3RunBound(
            QStringLiteral("insert into t_key(run, pos, letter, misses, ms) values(?1, ?2, ?3, ?4, ?5)"),
            { { 1, 0, QStringLiteral("A'); drop table t_learn; --"), 0, QVariant() } });
        QVERIFY(outcome.errorText.contains(QStringLiteral("CHECK constraint failed")));
        QCOMPARE(Count(QStringLiteral("t_key")), 0);
        QCOMPARE(Count(QStringLiteral("t_learn")), 0);
    }

    // A run is known by its identity alone: the same run stored twice is one run; another run of
    // the same second, drill and time is another run, with letters of its own.
    void runsAreKnownByTheirIdentity()
    {
        const PracticeRun first = LetterRun(Moment, QStringLiteral("Q-Z"), 4, { 1 });
        const PracticeRun twin = LetterRun(Moment, QStringLiteral("Q-Z"), 4, { 0, 2 });
        QVERIFY(StorePracticeRuns({ first }).ok());
        QVERIFY(StorePracticeRuns({ first, twin }).ok());
        QVERIFY(StorePracticeRuns({ twin }).ok());
        QCOMPARE(Count(QStringLiteral("t_learn")), 2);
        QCOMPARE(Query(QStringLiteral(
                           "select r.uid || ' ' || sum(k.misses) as m from t_run r join t_key k on k.run = r.learn "
                           "group by r.learn order by r.learn"))
                     .mid(1),
            QStringList({ first.id + QStringLiteral(" 1"), twin.id + QStringLiteral(" 2") }));
        bool stored = false;
        QVERIFY(IsRunStored(twin.id, stored).ok());
        QVERIFY(stored);
        QVERIFY(IsRunStored(NewRunId(), stored).ok());
        QVERIFY(!stored);
    }

    // What the summaries say is what the tables say, run by run.
    void summariesFollowTheRuns()
    {
        QVERIFY(StorePracticeRuns({ LetterRun(Moment, QStringLiteral("A-Z"), 30, { 0, 3 }),
                                      LetterRun(Moment.addSecs(60), QStringLiteral("A-Z"), 25),
                                      LetterRun(Moment.addDays(-1), QStringLiteral("A-P"), 12, { 1 }, { -1, 5000 }) })
                    .ok());
        QVERIFY(StorePracticeRuns({ LetterRun(Moment.addSecs(120), QStringLiteral("A-Z"), 28) }).ok());
        const QStringList kept = Summaries();
        QVERIFY(kept.contains(QStringLiteral("2024/05/07 A-Z 3 25")));
        QCOMPARE(kept, RebuiltSummaries());
        bool agree = false;
        QVERIFY(DaySummariesAgree(agree).ok());
        QVERIFY(agree);
    }

    // The romaji drills count each kana of a day once per time it was typed, and the miss rates
    // the weakest-keys drill draws by come from those counts and the letters' summaries, the
    // letters in lower case as the drill's keys are.
    void missRatesFromTheHistory()
    {
        QVERIFY(StoreRuns(
            PendingRuns { { LetterRun(Moment, QStringLiteral("A-P"), 12, { 3, 0, 1 }) },
                { KanaDrill(Moment, KanaInput::Romaji, { { QStringLiteral("し"), 1 }, { QStringLiteral("か"), 0 } }),
                    KanaDrill(Moment.addSecs(60), KanaInput::Romaji, { { QStringLiteral("し"), 2 } }) } })
                    .ok());
        QVERIFY(StoreRuns(PendingRuns { { LetterRun(Moment.addSecs(120), QStringLiteral("A-P"), 11, { 1 }) },
                              { KanaDrill(Moment.addDays(1), KanaInput::Romaji, { { QStringLiteral("し"), 0 } }) } })
                    .ok());
        QCOMPARE(Query(QStringLiteral("select ymd || ' ' || kana || ' ' || typed || ' ' || misses as s "
                                      "from t_day_kana order by ymd, kana"))
                     .mid(1),
            QStringList({ QStringLiteral("2024/05/07 か 1 0"), QStringLiteral("2024/05/07 し 2 3"),
                QStringLiteral("2024/05/08 し 1 0") }));

        MissRates rates;
        rates.letters.insert(u'z', 1.0);
        QVERIFY(LoadWeakSpots(rates).ok());
        QCOMPARE(rates.kana.value(QStringLiteral("し")), 1.0);
        QCOMPARE(rates.kana.value(QStringLiteral("か")), 0.0);
        QCOMPARE(rates.letters.value(u'a'), 2.0);
        QCOMPARE(rates.letters.value(u'c'), 0.5);
        QCOMPARE(rates.letters.value(u'b'), 0.0);
        QVERIFY(!rates.letters.contains(u'A'));
        // What was there before the read is not kept.
        QVERIFY(!rates.letters.contains(u'z'));
        QCOMPARE(rates.letters.size(), 16);
    }

    void deletingARun()
    {
        QVERIFY(StorePracticeRuns({ LetterRun(Moment, QStringLiteral("A-Z"), 2, { 0, 5 }),
                                      LetterRun(Moment.addSecs(60), QStringLiteral("A-Z"), 25),
                                      LetterRun(Moment.addDays(-1), QStringLiteral("A-P"), 12) })
                    .ok());
        // The automatic run goes: the day's best is the run that is left, its misses leave the letters.
        const Outcome deleted = DeletePracticeRun(1);
        QVERIFY2(deleted.ok(), qPrintable(deleted.errorText));
        QCOMPARE(Count(QStringLiteral("t_learn")), 2);
        QCOMPARE(Count(QStringLiteral("t_run")), 2);
        QCOMPARE(Count(QStringLiteral("t_key")), 26 + 16);
        QVERIFY(Summaries().contains(QStringLiteral("2024/05/07 A-Z 1 25")));
        QVERIFY(Summaries().contains(QStringLiteral("2024/05/07 B 1 0 100 1")));
        QCOMPARE(Summaries(), RebuiltSummaries());
        // The last run of a day takes the day's rows with it.
        QVERIFY(DeletePracticeRun(3).ok());
        QVERIFY(Query(QStringLiteral("select ymd from t_day_run where ymd = '2024/05/06'")).size() == 1);
        QVERIFY(Query(QStringLiteral("select ymd from t_day_key where ymd = '2024/05/06'")).size() == 1);
        QCOMPARE(Summaries(), RebuiltSummaries());
        // A run that is not there is no run to delete.
        QVERIFY(!DeletePracticeRun(3).ok());
    }
};

QTEST_GUILESS_MAIN(tst_runs)
#include "tst_runs.moc"
