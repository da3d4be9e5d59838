// The history's totals give the records' counts and the miss rates exactly as counting the tables does:
// from a file of the version before them, as runs are stored and deleted, and where another program
// wrote rows the program never would.
#include "daysummary.h"
#include "recordstore.h"
#include "runs.h"
#include "schema.h"
#include "sqlitebound.h"
#include "storefixture.h"
#include "wordruns.h"

#include <QTemporaryDir>

using namespace keyflow;
using namespace keyflow::test;

namespace {

const QStringList Targets { QStringLiteral("A-P"), QStringLiteral("Q-Z"), QStringLiteral("A-Z") };

QString Rate(const QString& what, qint64 typed, qint64 misses)
{
    return what + u' ' + QString::number(double(misses) / double(typed), 'g', 17);
}

// The figures as counting the tables gives them: each drill's runs as the records window's statement
// counts them, and the miss rates summed from every day.
QStringList Counted()
{
    QStringList figures;
    for (const QString& target : Targets) {
        figures << target + u' '
                + Query(QStringLiteral("select count(ymd) as cnt from t_learn where target = '%1'").arg(target))
                      .value(1);
    }
    for (const KanaInput input : { KanaInput::Romaji, KanaInput::Kana }) {
        QStringList rates;
        const Outcome read = SQLite3QueryBound(
            QStringLiteral("select kana, sum(typed), sum(misses) from t_day_kana where input = ?1 group by kana"),
            { KanaInputName(input) }, [&rates](const SqlRow& row) {
                if (row.integer(1) > 0)
                    rates << Rate(row.text(0), row.integer(1), row.integer(2));
            });
        if (!read.ok())
            return { read.errorText };
        if (input == KanaInput::Romaji) {
            const Outcome letters = SQLite3QueryBound(
                QStringLiteral("select letter, sum(typed), sum(misses) from t_day_key group by letter"), {},
                [&rates](const SqlRow& row) {
                    if (row.integer(1) > 0)
                        rates << Rate(row.text(0).toLower(), row.integer(1), row.integer(2));
                });
            if (!letters.ok())
                return { letters.errorText };
        }
        rates.sort();
        figures << KanaInputName(input) + QStringLiteral(": ") + rates.join(QStringLiteral(", "));
    }
    return figures;
}

// The same figures as the program answers them.
QStringList Answered()
{
    QStringList figures;
    for (const QString& target : Targets) {
        QString count;
        const Outcome outcome = CountTargetRecords(target, count);
        figures << (outcome.ok() ? target + u' ' + count : outcome.errorText);
    }
    for (const KanaInput input : { KanaInput::Romaji, KanaInput::Kana }) {
        MissRates read;
        if (const Outcome outcome = LoadWeakSpots(read, input); !outcome.ok())
            return { outcome.errorText };
        QStringList rates;
        for (auto kana = read.kana.cbegin(); kana != read.kana.cend(); ++kana)
            rates << kana.key() + u' ' + QString::number(kana.value(), 'g', 17);
        for (auto letter = read.letters.cbegin(); letter != read.letters.cend(); ++letter)
            rates << QString(letter.key()) + u' ' + QString::number(letter.value(), 'g', 17);
        rates.sort();
        figures << KanaInputName(input) + QStringLiteral(": ") + rates.join(QStringLiteral(", "));
    }
    return figures;
}

const QDateTime Moment(QDate(2024, 2, 29), QTime(23, 59, 59));

qint64 RowIdOf(const QString& where)
{
    return Query(QStringLiteral("select rowid as id from t_learn where ") + where).value(1).toLongLong();
}

} // namespace

class tst_totals : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { QVERIFY(LoadSqliteLibraries(StageBin).ok()); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { ClosePracticeDb(); }

    // A history of a year's turn, a leap day and two runs of one second, kana of both inputs and one
    // never missed: the migration makes the totals from it, and every run stored or deleted after
    // keeps them, the last run of a day and of a drill too.
    void fromTheVersionBefore()
    {
        const QString db = MakeDbOfVersion(*m_dir, 5);
        QVERIFY(Open(db));
        QStringList history { QStringLiteral("insert into t_learn values ('2023/12/31', '23:59:59', 'A-Z', 30), "
                                             "('2024/01/01', '00:00:00', 'A-Z', 28), "
                                             "('2024/02/29', '12:00:00', 'A-P', 9), "
                                             "('2024/02/29', '12:00:00', 'A-P', 9), "
                                             "('2024/03/01', '08:00:00', 'Q-Z', 5)"),
            QStringLiteral("with recursive l(k) as (select 0 union all select k + 1 from l where k < 25) "
                           "insert into t_key(run, pos, letter, misses, ms) select t.rowid, l.k, "
                           "char((case t.target when 'Q-Z' then 81 else 65 end) + l.k), (t.rowid + l.k) % 3, "
                           "case when l.k = 0 then null else 150 end from t_learn t join l on l.k < "
                           "(case t.target when 'A-P' then 16 when 'Q-Z' then 10 else 26 end)"),
            QStringLiteral("insert into t_day_kana values ('2024/02/29', 'romaji', 'し', 3, 2), "
                           "('2024/02/29', 'kana', 'し', 1, 1), ('2024/03/01', 'romaji', 'し', 2, 0), "
                           "('2024/03/01', 'romaji', 'しゃ', 4, 1), ('2024/03/01', 'kana', 'が', 2, 0)") };
        history << DaySummaryBuildSql();
        QVERIFY(Exec(history));
        const QStringList before = Counted();
        QVERIFY(MigrateRecords().ok());
        QCOMPARE(Answered(), before);
        QVERIFY(before.first().startsWith(QStringLiteral("A-P 2")));

        QVERIFY(StoreRuns(PendingRuns { { LetterRun(Moment, QStringLiteral("A-P"), 8, { 4, 0, 1 }),
                                            LetterRun(Moment.addSecs(1), QStringLiteral("Q-Z"), 6, { 2 }) },
                              { KanaDrill(Moment, KanaInput::Kana, { { QStringLiteral("し"), 2 } }),
                                  KanaDrill(Moment.addSecs(1), KanaInput::Romaji,
                                      { { QStringLiteral("ゃ"), 1 }, { QStringLiteral("し"), 0 } }) } })
                    .ok());
        QCOMPARE(Answered(), Counted());
        // The day's only Q-Z run, then one of the two runs of a second.
        QVERIFY(DeletePracticeRun(RowIdOf(QStringLiteral("ymd = '2024/03/01'"))).ok());
        QVERIFY(DeletePracticeRun(RowIdOf(QStringLiteral("hns = '12:00:00'"))).ok());
        QCOMPARE(Answered(), Counted());
        QVERIFY(Answered().contains(QStringLiteral("Q-Z 1")));
        bool agree = false;
        QVERIFY(DaySummariesAgree(agree).ok());
        QVERIFY(agree);
    }

    // A table of runs without the shipped checks, which another program filled: a run without a day
    // is no run the count finds, one with a day of another form is; rows written behind the program's
    // back leave the totals behind until the summaries are mended, and deleting such a run later takes
    // out only what the totals held of it.
    void rowsAnotherProgramWrote()
    {
        const QString db = m_dir->filePath(QStringLiteral("other.sqlite3"));
        QVERIFY(WriteFile(db, {}));
        QVERIFY(Open(db));
        QVERIFY(Exec({ QStringLiteral("create table t_learn(ymd text, hns text, target text, sec integer)"),
            QStringLiteral("insert into t_learn values (null, '09:00:00', 'A-Z', 10), "
                           "('yesterday', '09:00:00', 'A-Z', 11), ('2024/05/07', '09:00:00', 'a-z', 12), "
                           "('2024/05/07', '09:01:00', 'A-Z', 'fast'), ('2024/05/07', '09:02:00', 'A-P', 3)") }));
        QVERIFY(MigrateRecords().ok());
        QCOMPARE(Answered(), Counted());
        QCOMPARE(Answered().mid(0, 3),
            QStringList({ QStringLiteral("A-P 1"), QStringLiteral("Q-Z 0"), QStringLiteral("A-Z 2") }));

        QVERIFY(Exec({ QStringLiteral("insert into t_learn values ('2024/05/08', '10:00:00', 'Q-Z', 4)"),
            QStringLiteral("insert into t_key(run, pos, letter, misses, ms) select rowid, 0, 'A', rowid, null "
                           "from t_learn where target in ('A-Z', 'A-P')"),
            QStringLiteral("insert into t_day_kana values ('2024/05/08', 'romaji', 'つ', 2, 1)") }));
        bool agree = true;
        QVERIFY(DaySummariesAgree(agree).ok());
        QVERIFY(!agree);
        bool rebuilt = false;
        QVERIFY(MendDaySummaries(rebuilt).ok());
        QVERIFY(rebuilt);
        QCOMPARE(Answered(), Counted());
        QVERIFY(Answered().contains(QStringLiteral("Q-Z 1")));

        // The letters of a run without a day of the program's form were never in a day's summary.
        QVERIFY(DeletePracticeRun(RowIdOf(QStringLiteral("ymd = 'yesterday'"))).ok());
        QCOMPARE(Answered(), Counted());
    }
};

QTEST_GUILESS_MAIN(tst_totals)
#include "tst_totals.moc"
