// The letters table: storing a run with its letters in one transaction, adding the table to an older
// database, and the questions of the graph.
#include "keystats.h"
#include "keytable.h"
#include "recordstore.h"
#include "sqlitebound.h"
#include "storefixture.h"

#include <QTemporaryDir>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// Letters past the end of the lists get 0 misses and 100 ms. The first letter has no letter before
// it, so its time is -1 whatever the list says. With misses { 1 } and ms { -1, 300 }, A gets 1 and
// -1, B gets 0 and 300, and C gets 0 and 100.
PracticeRun Run(const QDateTime& moment, const QString& target, qint32 seconds, const QString& letters,
    const QList<int>& misses = {}, const QList<int>& ms = {})
{
    PracticeRun run { moment, target, seconds, {} };
    for (qsizetype i = 0; i < letters.size(); ++i) {
        run.letters.append(LetterStroke {
            static_cast<char>(letters.at(i).unicode()), misses.value(i), i == 0 ? -1 : ms.value(i, 100) });
    }
    return run;
}

int Count(const QString& table)
{
    // The first entry of a query's result is the heading, so the number is at index 1.
    return Query(QStringLiteral("select count(*) as n from ") + table).value(1).toInt();
}

// The columns and the indexed columns of a table, as SQLite reports them.
QStringList Shape(const QString& table)
{
    // Name, type and "not null" of each column are joined into one line, and each index is listed
    // with its columns. Two tables are alike for the tests if these lists are equal. The headings
    // stay in, since both sides have them.
    QStringList shape
        = Query(QStringLiteral("select name || ' ' || type || ' ' || \"notnull\" as c from pragma_table_info('") + table
            + QStringLiteral("')"));
    shape << Query(
        QStringLiteral("select il.name || ':' || (select group_concat(name) from pragma_index_info(il.name)) as i"
                       " from pragma_index_list('")
        + table + QStringLiteral("') il order by il.name"));
    return shape;
}

QString SchemaText(const QString& name)
{
    // If nothing in the database has this name, there is no entry at index 1 and the result is
    // empty.
    return Query(QStringLiteral("select sql from sqlite_master where name = '") + name + u'\'').value(1);
}

const QDateTime Moment(QDate(2024, 5, 7), QTime(9, 30, 15));

} // namespace

class tst_keystore : public QObject {
    Q_OBJECT
private:
    // One folder serves all the tests; init() puts a new copy of the shipped database into it each
    // time, so no test sees the rows of another.
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QCOMPARE(LoadSqliteLibraries(StageBin), 0); }

    void init() { OpenPracticeDb(CopyShippedDb(m_dir)); }
    void cleanup() { ClosePracticeDb(); }

    void storesTheRunWithItsLetters()
    {
        QCOMPARE(StorePracticeRun(Run(
                     Moment, QStringLiteral("Q-Z"), 4, QStringLiteral("QRSTUVWXYZ"), { 2, 0, 1 }, { -1, 250, 310 })),
            QString());
        QCOMPARE(
            Query(QStringLiteral("select ymd || ' ' || hns || ' ' || target || ' ' || sec as r from t_learn")).mid(1),
            QStringList { QStringLiteral("2024/05/07 09:30:15 Q-Z 4") });
        // In SQLite, joining text with null gives null, so a missing time has to be turned into a
        // word or the whole row would vanish.
        const QStringList keys = Query(
            QStringLiteral("select ymd || ' ' || hns || ' ' || target || ' ' || letter || ' ' || misses || ' ' || "
                           "ifnull(ms, 'null') as k from t_key order by rowid"))
                                     .mid(1);
        QCOMPARE(keys.size(), 10);
        // The time -1 of the first letter is stored as null.
        QCOMPARE(keys.at(0), QStringLiteral("2024/05/07 09:30:15 Q-Z Q 2 null"));
        QCOMPARE(keys.at(1), QStringLiteral("2024/05/07 09:30:15 Q-Z R 0 250"));
        QCOMPARE(keys.at(2), QStringLiteral("2024/05/07 09:30:15 Q-Z S 1 310"));
        // The two type names are joined without a space. They show that the bound values are in
        // the table as numbers and not as text.
        QCOMPARE(
            Query(QStringLiteral("select typeof(misses) || typeof(ms) as t from t_key where letter = 'R'")).value(1),
            QStringLiteral("integerinteger"));
    }

    void failedStoreLeavesNeitherRow_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("misses");
        // The refused letter is the third. Two good letters and the run itself come before it, and
        // they must be undone too.
        QTest::newRow("a letter the table refuses") << QString() << QStringLiteral("AB?D") << 0;
        // The negative number belongs to the fourth letter, the last one of this run.
        QTest::newRow("negative misses") << QString() << QStringLiteral("ABCD") << -1;
        QTest::newRow("the letters table fails") << QStringLiteral(
            "create trigger no_keys before insert on t_key begin select raise(abort, 'disk full'); end")
                                                 << QStringLiteral("ABCD") << 0;
        QTest::newRow("the letters table is missing")
            << QStringLiteral("drop table t_key") << QStringLiteral("ABCD") << 0;
    }
    void failedStoreLeavesNeitherRow()
    {
        QFETCH(QString, setup);
        QFETCH(QString, letters);
        QFETCH(int, misses);
        // This earlier run of 16 letters must survive each failure, which makes the expected
        // counts 1 and 16.
        QVERIFY(StorePracticeRun(Run(Moment.addDays(-1), QStringLiteral("A-P"), 9, QStringLiteral("ABCDEFGHIJKLMNOP")))
                    .isEmpty());
        if (!setup.isEmpty())
            QVERIFY(Exec({ setup }));
        // After the table is dropped there is nothing to count, and 0 skips that check.
        const int keysBefore = setup.startsWith(QStringLiteral("drop")) ? 0 : 16;
        const QString error = StorePracticeRun(Run(Moment, QStringLiteral("A-P"), 7, letters, { 0, 0, 0, misses }));
        QVERIFY(!error.isEmpty());
        QCOMPARE(Count(QStringLiteral("t_learn")), 1);
        if (keysBefore)
            QCOMPARE(Count(QStringLiteral("t_key")), keysBefore);
        // No transaction is left open: the next run is stored, and stays after a new connection.
        if (setup.startsWith(QStringLiteral("drop")))
            QVERIFY(EnsureKeyTable().isEmpty());
        QVERIFY(Exec({ QStringLiteral("drop trigger if exists no_keys") }));
        QCOMPARE(
            StorePracticeRun(Run(Moment, QStringLiteral("A-P"), 7, QStringLiteral("ABCDEFGHIJKLMNOP"))), QString());
        QCOMPARE(Count(QStringLiteral("t_learn")), 2);
    }

    void anInsertCannotBeWrittenIntoTheStatement()
    {
        // The drill's text goes in as a bound value: quotes and statement text stay text, and the
        // table's check refuses it.
        PracticeRun run = Run(Moment, QStringLiteral("A-P"), 3, QStringLiteral("A"));
        const QString error = SQLite3NonQueryBound(KeyInsertSql(),
            { { QStringLiteral("2024/05/07"), QStringLiteral("09:00:00"),
                QStringLiteral("A-Z'); drop table t_learn; --"), QStringLiteral("A"), 0, QVariant() } });
        // A failed check, and not a syntax error, shows that the whole text reached the column as
        // a value.
        QVERIFY(error.contains(QStringLiteral("CHECK constraint failed")));
        QCOMPARE(Count(QStringLiteral("t_learn")), 0);
        QVERIFY(!SchemaText(QStringLiteral("t_learn")).isEmpty());
    }

    void olderDatabaseGetsTheTable()
    {
        // The shape is taken before the table is dropped, as the pattern for the one that is added
        // later.
        const QStringList shipped = Shape(QStringLiteral("t_key"));
        QVERIFY(Exec({ QStringLiteral("drop table t_key"),
            QStringLiteral("insert into t_learn values('2023/01/02', '08:00:00', 'A-Z', 31)"),
            QStringLiteral("insert into t_learn values('2023/01/03', '08:05:00', 'A-P', 12)") }));
        ClosePracticeDb();
        // The same file is opened again by its name. A new shipped copy would bring the table back
        // and lose the two old runs.
        OpenPracticeDb(m_dir.filePath(QStringLiteral("kf.sqlite3")));
        QCOMPARE(EnsureKeyTable(), QString());
        QCOMPARE(Shape(QStringLiteral("t_key")), shipped);
        QCOMPARE(Count(QStringLiteral("t_learn")), 2);
        // Adding it again changes nothing.
        QVERIFY(StorePracticeRun(Run(Moment, QStringLiteral("Q-Z"), 5, QStringLiteral("QRSTUVWXYZ"))).isEmpty());
        QCOMPARE(EnsureKeyTable(), QString());
        // The ten letters are still there, so the second call did not make the table anew.
        QCOMPARE(Count(QStringLiteral("t_key")), 10);
        QCOMPARE(Count(QStringLiteral("t_learn")), 3);
    }

    void graphQuestions()
    {
        const QDate today(2024, 5, 7);
        const QTime nine(9, 0);
        QVERIFY(StorePracticeRun(Run(QDateTime(today.addDays(-8), nine), "A-P", 9, "ABCDEFGHIJKLMNOP")).isEmpty());
        QVERIFY(
            StorePracticeRun(Run(QDateTime(today.addDays(-6), nine), "A-P", 11, "ABCDEFGHIJKLMNOP", { 1 }, { -1, 300 }))
                .isEmpty());
        QVERIFY(StorePracticeRun(
            Run(QDateTime(today.addDays(-6), nine.addSecs(60)), "A-P", 8, "ABCDEFGHIJKLMNOP", { 0, 3 }))
                    .isEmpty());
        // The misses are given by position: index 16 is Q, counting A as 0.
        QVERIFY(StorePracticeRun(Run(QDateTime(today, nine), "A-Z", 30, "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                     { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4 }))
                    .isEmpty());

        GraphData data;
        // Both ends of the period count. The run of eight days ago falls outside, while the two of
        // six days ago are in.
        QCOMPARE(LoadGraphData(today.addDays(-6), today, data), QString());
        // Only days with a run are listed, two of the seven.
        QCOMPARE(data.days.size(), 2);
        QCOMPARE(data.days.at(0).day, today.addDays(-6));
        // The first place is for A-P and the third for A-Z; -1 means that the drill was not done
        // that day. The better of 11 and 8 seconds is 8.
        QCOMPARE(data.days.at(0).best, (std::array<int, 3> { 8, -1, -1 }));
        QCOMPARE(data.days.at(0).runs, 2);
        QCOMPARE(data.days.at(1).best, (std::array<int, 3> { -1, -1, 30 }));
        const GraphLetter& a = data.letters[0];
        // A was typed in both A-P runs of the period and in the A-Z run. It came first each time,
        // so it has no times and its median is -1.
        QCOMPARE(a.typed, 3);
        QCOMPARE(a.misses, 1);
        QCOMPARE(a.medianMs, -1);
        const GraphLetter& b = data.letters[1];
        QCOMPARE(b.typed, 3);
        QCOMPARE(b.misses, 3);
        QCOMPARE(b.medianMs, 100); // 300, 100, 100
        QCOMPARE(data.letters[16].misses, 4); // Q: 4 misses in 1 letter
        // The misses for each time a letter was typed decide the order: Q 4/1, B 3/3, A 1/3. C and
        // D have none and follow in the order of the alphabet.
        QCOMPARE(WeakestLetters(data.letters), (QList<char> { 'Q', 'B', 'A', 'C', 'D' }));
        QVERIFY2(
            data.weakestText.startsWith(QStringLiteral("苦手なキー: Q（ミス率 400.0%、100ミリ秒）、B（ミス率 100.0%")),
            qPrintable(data.weakestText));
        QCOMPARE(data.letters[16].color, MissRateColor(4.0));
        QCOMPARE(data.letters[0].key, QRect(116, 384, 57, 57));

        // A long period is read in parts on several connections; the parts add up.
        GraphData year;
        QCOMPARE(LoadGraphData(today.addDays(-364), today, year), QString());
        QCOMPARE(year.days.size(), 3);
        QCOMPARE(year.letters[0].typed, 4);
        QCOMPARE(year.letters[1].misses, 3);
        // The median needs all the times together, here 300, 100, 100 and 100; it cannot be worked
        // out from the medians of the parts.
        QCOMPARE(year.letters[1].medianMs, 100);
        QCOMPARE(year.letters[25].typed, 1);

        GraphData none;
        // A period without runs is no error: the data is just empty.
        QCOMPARE(LoadGraphData(today.addDays(-30), today.addDays(-20), none), QString());
        QVERIFY(none.isEmpty());
        QCOMPARE(none.letters[0].color, UntypedKeyColor);
    }

    void medians_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("median");
        QTest::newRow("none") << QList<int> {} << -1;
        QTest::newRow("one") << QList<int> { 7 } << 7;
        QTest::newRow("odd") << QList<int> { 9, 1, 5 } << 5;
        // The values are not in order. Sorted, the middle two are 200 and 300, and the median is
        // their mean, 250.
        QTest::newRow("even") << QList<int> { 400, 100, 200, 300 } << 250;
    }
    void medians()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, median);
        QCOMPARE(MedianOf(values), median);
    }

    void weekTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("last");
        // The index counts from 0, so it is the weeks times seven less one: 1 gives 6 and 52 gives
        // 363. Text that is no number counts as one week, but a typed 0 is taken as it is and
        // gives -1.
        QTest::newRow("one week") << "1" << 6;
        QTest::newRow("52 weeks") << "52" << 363;
        QTest::newRow("not a number") << "abc" << 6;
        QTest::newRow("empty") << "" << 6;
        QTest::newRow("zero lists no day") << "0" << -1;
    }
    void weekTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, last);
        QCOMPARE(GraphLastDayIndex(text), last);
    }
};

QTEST_MAIN(tst_keystore)
#include "tst_keystore.moc"
