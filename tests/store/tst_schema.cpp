// The database's versions and migrations: each from a file of the version before it, with runs and a
// side file in play, and the files the program must leave alone.
#include "pendingrun.h"
#include "recordsfile.h"
#include "runs.h"
#include "runsaver.h"
#include "schema.h"
#include "sqliteaccess.h"
#include "storefixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace keyflow;
using namespace keyflow::test;

namespace {

int Count(const QString& table)
{
    return Query(QStringLiteral("select count(*) as n from ") + table).value(1).toInt();
}

QString Version()
{
    return Query(QStringLiteral("pragma user_version")).value(1);
}

// The old letters table's rows of a run: tied to it by its day, time and drill.
QString OldLetters(const QString& ymd, const QString& hns, const QString& target, int misses)
{
    const char first = target == u"Q-Z" ? 'Q' : 'A';
    const char last = target == u"A-P" ? 'P' : 'Z';
    QStringList values;
    for (char letter = first; letter <= last; ++letter) {
        values << QStringLiteral("('%1', '%2', '%3', '%4', %5, %6)")
                      .arg(ymd, hns, target, QString(QLatin1Char(letter)))
                      .arg(misses)
                      .arg(letter == first ? QStringLiteral("null") : QStringLiteral("150"));
    }
    return QStringLiteral("insert into t_key(ymd, hns, target, letter, misses, ms) values ") + values.join(u',');
}

// Each run's total misses by its place in t_learn, from the letters tied to it.
QStringList MissesByRun()
{
    return Query(QStringLiteral("select l.rowid || ' ' || coalesce(sum(k.misses), 'none') as m from t_learn l "
                                "left join t_key k on k.run = l.rowid group by l.rowid order by l.rowid"))
        .mid(1);
}

} // namespace

class tst_schema : public QObject {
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

    // The database as first shipped: its runs stay, and every table of today comes with them.
    void fromTheShippedDatabase()
    {
        const QString db = MakeDbOfVersion(*m_dir, 0);
        QVERIFY(Open(db));
        QCOMPARE(Version(), QStringLiteral("0"));
        QVERIFY(Exec({ QStringLiteral("insert into t_learn values('2023/01/02', '08:00:00', 'A-Z', 31)"),
            QStringLiteral("insert into t_learn values('2023/01/02', '08:05:00', 'A-P', 12)") }));
        QVERIFY(MigrateRecords(1).ok());
        QCOMPARE(Version(), QStringLiteral("1"));
        QVERIFY(MigrateRecords().ok());
        QCOMPARE(Version(), QString::number(SchemaVersion));
        QCOMPARE(Count(QStringLiteral("t_learn")), 2);
        QCOMPARE(
            Query(QStringLiteral("select target || ' ' || runs || ' ' || best as d from t_day_run order by target"))
                .mid(1),
            QStringList({ QStringLiteral("A-P 1 12"), QStringLiteral("A-Z 1 31") }));
        for (const TableShape& table : CurrentTables()) {
            QStringList columns;
            QVERIFY(TableColumns(table.name, columns).ok());
            QCOMPARE(columns, table.columns);
        }
        // Nothing more to do the second time.
        QVERIFY(MigrateRecords().ok());
    }

    // The letters kept by day, time and drill find their runs, also where two runs of one drill share
    // a second and where an earlier run of that second was stored before the letters were kept.
    void lettersFindTheirRuns()
    {
        const QString db = MakeDbOfVersion(*m_dir, 1);
        QVERIFY(Open(db));
        QVERIFY(Exec({ QStringLiteral("insert into t_learn values('2024/05/06', '07:00:00', 'Q-Z', 6)"),
            QStringLiteral("insert into t_learn values('2024/05/07', '09:00:00', 'Q-Z', 5)"),
            QStringLiteral("insert into t_learn values('2024/05/07', '09:00:00', 'Q-Z', 5)"),
            QStringLiteral("insert into t_learn values('2024/05/07', '09:00:00', 'Q-Z', 5)"),
            OldLetters(QStringLiteral("2024/05/07"), QStringLiteral("09:00:00"), QStringLiteral("Q-Z"), 1),
            OldLetters(QStringLiteral("2024/05/07"), QStringLiteral("09:00:00"), QStringLiteral("Q-Z"), 2),
            QStringLiteral("insert into t_learn values('2024/05/07', '10:00:00', 'A-Z', 30)"),
            OldLetters(QStringLiteral("2024/05/07"), QStringLiteral("10:00:00"), QStringLiteral("A-Z"), 0) }));
        QVERIFY(MigrateRecords().ok());
        // Run 2 came before the letters were kept; runs 3 and 4 have ten letters each.
        QCOMPARE(MissesByRun(),
            QStringList({ QStringLiteral("1 none"), QStringLiteral("2 none"), QStringLiteral("3 10"),
                QStringLiteral("4 20"), QStringLiteral("5 0") }));
        QCOMPARE(
            Query(QStringLiteral("select group_concat(letter, '') as l from (select letter from t_key where run = 4 "
                                 "order by pos)"))
                .value(1),
            QStringLiteral("QRSTUVWXYZ"));
        QCOMPARE(
            Query(QStringLiteral("select typed || ' ' || misses || ' ' || ms_total || ' ' || timed as q from t_day_key "
                                 "where ymd = '2024/05/07' and letter = 'Q'"))
                .value(1),
            QStringLiteral("3 3 150 1"));
        QCOMPARE(Query(QStringLiteral("select runs || ' ' || best as d from t_day_run where ymd = '2024/05/07' and "
                                      "target = 'Q-Z'"))
                     .value(1),
            QStringLiteral("3 5"));
    }

    // An older database with runs waiting in a side file of its time: the start brings the file to
    // the program's version first, then stores the waiting runs with their letters.
    void olderDatabaseWithASideFile()
    {
        const QString db = MakeDbOfVersion(*m_dir, 1, QStringLiteral("kf.sqlite3"));
        QVERIFY(Open(db));
        QVERIFY(Exec({ QStringLiteral("insert into t_learn values('2024/05/06', '07:00:00', 'Q-Z', 6)") }));
        ClosePracticeDb();
        // The side file as the program of that version wrote it: runs without identities.
        QJsonArray letters;
        for (char letter = 'Q'; letter <= 'Z'; ++letter) {
            letters.append(QJsonObject { { "letter", QString(QLatin1Char(letter)) },
                { "misses", letter == 'S' ? 3 : 0 }, { "ms", letter == 'Q' ? -1 : 200 } });
        }
        const QJsonObject run { { "moment", "2024-05-07T09:05:03.000" }, { "target", "Q-Z" }, { "seconds", 5 },
            { "letters", letters } };
        const QJsonObject side { { "format", "keyflow-unstored-runs" }, { "version", 1 },
            { "runs", QJsonArray { run } } };
        QVERIFY(WriteFile(PendingRunsPath(db), QJsonDocument(side).toJson()));

        const Outcome opened = OpenRecords(db);
        QVERIFY2(opened.ok(), qPrintable(opened.errorText));
        QCOMPARE(StorePendingRuns().errorText, QString());
        QCOMPARE(Version(), QString::number(SchemaVersion));
        QCOMPARE(MissesByRun(), QStringList({ QStringLiteral("1 none"), QStringLiteral("2 3") }));
        QVERIFY(!QFileInfo::exists(PendingRunsPath(db)));
        QCOMPARE(
            Query(QStringLiteral("select misses from t_day_key where ymd = '2024/05/07' and letter = 'S'")).value(1),
            QStringLiteral("3"));
    }

    // The romaji drills kept before their kinds and inputs were: ten entries typed in romaji, their
    // kana's day figures kept as romaji input's; afterwards a test and a drill on the kana keys are
    // kept with what they were, and the day figures of the two inputs apart.
    void drillKindsAndInputs()
    {
        const QString db = MakeDbOfVersion(*m_dir, 2);
        QVERIFY(Open(db));
        QVERIFY(Exec({ QStringLiteral("insert into t_wordrun(ymd, hns, list, words, kana, keys, misses, ms) "
                                      "values('2024/05/07', '09:00:00', 'mine', 1, 1, 3, 1, 800)"),
            QStringLiteral("insert into t_run(uid, wordrun) values('w-old', 1)"),
            QStringLiteral("insert into t_kana values(1, 0, 0, 'し', 'shi', 1, null)"),
            QStringLiteral("insert into t_day_kana values('2024/05/07', 'し', 1, 1)") }));
        QVERIFY(MigrateRecords().ok());
        QCOMPARE(Version(), QString::number(SchemaVersion));
        QCOMPARE(Query(QStringLiteral("select kind || ' ' || coalesce(test_sec, '-') || ' ' || coalesce(text_start, "
                                      "'-') || ' ' || input as k from t_wordrun"))
                     .value(1),
            QStringLiteral("words - - romaji"));

        WordRun test { QStringLiteral("w-test"), QDateTime(QDate(2024, 5, 7), QTime(10, 0, 0)), QStringLiteral("mine"),
            1, 1, 2, 0, 700, { KanaStroke { 0, 0, QStringLiteral("し"), QStringLiteral("し"), 0, -1 } } };
        test.kind = DrillKind::Test;
        test.testSeconds = 60;
        test.input = KanaInput::Kana;
        WordRun text = test;
        text.id = QStringLiteral("w-text");
        text.kind = DrillKind::Text;
        text.textStart = 12;
        text.input = KanaInput::Romaji;
        text.units[0].typed = QStringLiteral("si");
        text.units[0].misses = 2;
        text.misses = 2;
        QVERIFY(StoreRuns(PendingRuns { {}, { test, text } }).ok());
        QCOMPARE(Query(QStringLiteral("select kind || ' ' || coalesce(test_sec, '-') || ' ' || coalesce(text_start, "
                                      "'-') || ' ' || input as k from t_wordrun order by id"))
                     .mid(1),
            QStringList({ QStringLiteral("words - - romaji"), QStringLiteral("test 60 - kana"),
                QStringLiteral("text - 12 romaji") }));
        QCOMPARE(Query(QStringLiteral("select input || ' ' || typed || ' ' || misses as d from t_day_kana "
                                      "order by input"))
                     .mid(1),
            QStringList({ QStringLiteral("kana 1 0"), QStringLiteral("romaji 2 3") }));
        // A test without its length is no drill the table takes.
        QVERIFY(!SQLite3Run(QStringLiteral("update t_wordrun set test_sec = null where kind = 'test'")).ok());
    }

    // Files the program must not change: one from a newer program, one with a table of its own under
    // a name the program uses.
    void leftAlone_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("words");
        QTest::newRow("newer than the program") << SchemaVersion << QStringLiteral("pragma user_version = 99")
                                                << Fault::Newer << QStringLiteral("新しい版のKeyflow");
        QTest::newRow("another letters table")
            << 0 << QStringLiteral("create table t_key(a, b)") << Fault::NotADatabase << QStringLiteral("表 t_key");
        QTest::newRow("another table of the new version") << 1 << QStringLiteral("create table t_wordrun(x)")
                                                          << Fault::NotADatabase << QStringLiteral("表 t_wordrun");
        // Tables a later migration meets are checked before the first one runs.
        QTest::newRow("a kana table of the learner's in a file of the first version")
            << 0 << QStringLiteral("create table t_kana(a, b)") << Fault::NotADatabase << QStringLiteral("表 t_kana");
        QTest::newRow("a day table the input migration cannot read")
            << 2 << QStringLiteral("drop table t_day_kana;create table t_day_kana(ymd, kana)") << Fault::NotADatabase
            << QStringLiteral("表 t_day_kana");
        QTest::newRow("a drills table that has its kinds already")
            << 2 << QStringLiteral("alter table t_wordrun add column kind text") << Fault::NotADatabase
            << QStringLiteral("表 t_wordrun");
        QTest::newRow("a view under the letters table's name")
            << 0
            << QStringLiteral("create view t_key as select ymd, hns, target, 'A' as letter, 0 as misses, null as ms "
                              "from t_learn")
            << Fault::NotADatabase << QStringLiteral("t_key は表ではありません");
        QTest::newRow("an index's name taken by a table")
            << 4 << QStringLiteral("create table ix_t_wordrun_best(x)") << Fault::NotADatabase
            << QStringLiteral("索引 ix_t_wordrun_best");
        QTest::newRow("a version no program writes")
            << SchemaVersion << QStringLiteral("pragma user_version = -1") << Fault::NotADatabase
            << QStringLiteral("どの版のKeyflowも書かない版");
    }
    void leftAlone()
    {
        QFETCH(int, version);
        QFETCH(QString, setup);
        QFETCH(Fault, fault);
        QFETCH(QString, words);
        const QString db = MakeDbOfVersion(*m_dir, version);
        QVERIFY(Open(db));
        QVERIFY(Exec(QStringList { QStringLiteral("insert into t_learn values('2023/01/02', '08:00:00', 'A-Z', 31)") }
            + setup.split(u';')));
        ClosePracticeDb();
        const QByteArray before = FileBytes(db);
        const Outcome outcome = OpenRecords(db);
        QCOMPARE(outcome.fault, fault);
        QVERIFY2(outcome.errorText.contains(words), qPrintable(outcome.errorText));
        QVERIFY2(outcome.errorText.contains(QStringLiteral("ファイルには何も書き込んでいません。")),
            qPrintable(outcome.errorText));
        QVERIFY2(outcome.errorText.contains(db), qPrintable(outcome.errorText));
        QCOMPARE(FileBytes(db), before);
    }

    // A migration that fails on what the file holds, after those before it were committed, says how
    // far the file came rather than that nothing was written.
    void saysWhatWasChanged()
    {
        const QString db = MakeDbOfVersion(*m_dir, 0);
        QVERIFY(Open(db));
        // A letters table of the learner's own, of the right columns but without their checks.
        QVERIFY(Exec({ QStringLiteral("create table t_key(ymd, hns, target, letter, misses, ms)"),
            QStringLiteral("insert into t_learn values('2023/01/02', '08:00:00', 'A-P', 12)"),
            QStringLiteral("insert into t_key values('2023/01/02', '08:00:00', 'A-P', 'a', 0, null)") }));
        ClosePracticeDb();
        const Outcome outcome = OpenRecords(db);
        QVERIFY(!outcome.ok());
        QVERIFY2(outcome.errorText.contains(QStringLiteral(
                     "記録のファイルは版 0 から版 1 まで新しくしました。版 2 への変更は取り消しました。")),
            qPrintable(outcome.errorText));
        QVERIFY2(!outcome.errorText.contains(QStringLiteral("何も書き込んでいません")), qPrintable(outcome.errorText));
        QVERIFY(Open(db));
        QCOMPARE(Version(), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(tst_schema)
#include "tst_schema.moc"
