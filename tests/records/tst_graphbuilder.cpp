// The graph's data: the store's numbers of a period from the day summaries, and the days, coloured
// keys and weakest letters made of them.
#include "graphbuilder.h"
#include "graphquestions.h"
#include "storefixture.h"

#include <QTemporaryDir>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// Takes the same two steps for every test: load the period's numbers from the open database, then
// build the graph's data from them. Both dates belong to the period. A failed load only warns, and
// the data is built from whatever the numbers hold, so the caller's own checks have to notice.
GraphData Graph(const QDate& from, const QDate& to)
{
    GraphNumbers numbers;
    const Outcome outcome = LoadGraphNumbers(from, to, numbers);
    if (!outcome.ok())
        qWarning("%s", qPrintable(outcome.errorText));
    return BuildGraphData(numbers);
}

} // namespace

// Checks the graph's numbers without a window. Tests store drills, or write summary rows directly,
// then call Graph for a period and compare days, letters and colours. The SQLite libraries must be
// loaded before init opens the database copy; cleanup closes it after each test and data row.
class tst_graphbuilder : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(LoadSqliteLibraries(StageBin).ok()); }
    void init() { QVERIFY(Open(CopyShippedDb(m_dir))); }
    void cleanup() { ClosePracticeDb(); }

    // The first run, 8 days ago, lies outside the week and counts only in the year. The lists
    // after a run's seconds are misses and times by letter position, so the 17th entry, 4, belongs
    // to Q.
    void periodFromTheSummaries()
    {
        const QDate today(2024, 5, 7);
        const QTime nine(9, 0);
        QVERIFY(StorePracticeRuns(
            { LetterRun(QDateTime(today.addDays(-8), nine), "A-P", 9),
                LetterRun(QDateTime(today.addDays(-6), nine), "A-P", 11, { 1 }, { -1, 300 }),
                LetterRun(QDateTime(today.addDays(-6), nine.addSecs(60)), "A-P", 8, { 0, 3 }),
                LetterRun(QDateTime(today, nine), "A-Z", 30, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4 }) })
                    .ok());

        // Every day of the period, the days without a run too.
        const GraphData data = Graph(today.addDays(-6), today);
        QCOMPARE(data.days.size(), 7);
        QCOMPARE(data.days.at(0).day, today.addDays(-6));
        // Best seconds in the order A-P, Q-Z, A-Z, with -1 for a target not drilled that day. The
        // runs of 11 and 8 seconds leave 8.
        QCOMPARE(data.days.at(0).best, (std::array<int, 3> { 8, -1, -1 }));
        QCOMPARE(data.days.at(0).runs, 2);
        QCOMPARE(data.days.at(3).runs, 0);
        QCOMPARE(data.days.at(3).best, (std::array<int, 3> { -1, -1, -1 }));
        QCOMPARE(data.days.at(6).best, (std::array<int, 3> { -1, -1, 30 }));
        const GraphLetter& a = data.letters[0];
        QCOMPARE(a.typed, 3);
        QCOMPARE(a.misses, 1);
        // A comes first in each of these runs and so never has a time; -1 stands for no mean.
        QCOMPARE(a.meanMs, -1);
        const GraphLetter& b = data.letters[1];
        QCOMPARE(b.typed, 3);
        QCOMPARE(b.misses, 3);
        // 500 / 3 = 166.7, rounded to the nearest millisecond.
        QCOMPARE(b.meanMs, 167); // 300, 100, 100
        QCOMPARE(data.letters[16].misses, 4); // Q: 4 misses in 1 letter
        // Ordered by miss rate: Q 4 of 5 presses (80 %), B 3 of 6 (50 %), A 1 of 4 (25 %). C and D
        // have no misses and fill the list up to five in alphabetical order.
        QCOMPARE(WeakestLetters(data.letters), (QList<char> { 'Q', 'B', 'A', 'C', 'D' }));
        // A miss rate is the share of the keys pressed for the letter that missed: at most 100 %.
        QVERIFY2(
            data.weakestText().startsWith(QStringLiteral("苦手なキー: Q（ミス率 80.0%、100ミリ秒）、B（ミス率 50.0%")),
            qPrintable(data.weakestText()));
        QCOMPARE(data.weakestParts.size(), 5);
        QCOMPARE(data.letters[16].color, MissRateColor(0.8));
        QCOMPARE(data.letters[0].key, QRect(116, 384, 57, 57));

        const GraphData year = Graph(today.addDays(-364), today);
        QCOMPARE(year.days.size(), 365);
        // One more than in the week, from the run 8 days ago.
        QCOMPARE(year.letters[0].typed, 4);
        QCOMPARE(year.letters[1].misses, 3);
        QCOMPARE(year.letters[25].typed, 1);

        const GraphData none = Graph(today.addDays(-30), today.addDays(-20));
        QVERIFY(none.isEmpty());
        // A letter not typed in the period gets a colour of its own, not that of a zero miss rate.
        QCOMPARE(none.letters[0].color, UntypedKeyColor);
    }

    // A hand-edited summary holds numbers no drill reaches; the sums stay at the largest number.
    void sumsStayInRange()
    {
        // The check constraints are off only for the two inserts, so that the table takes the
        // values. Each is the largest qint64, so adding the second day to the first would overflow
        // a plain sum.
        QVERIFY(Exec({ QStringLiteral("pragma ignore_check_constraints = 1"),
            QStringLiteral("insert into t_day_key values('2024/05/06', 'A', 9223372036854775807, 9223372036854775807, "
                           "9223372036854775807, 9223372036854775807)"),
            QStringLiteral("insert into t_day_key values('2024/05/07', 'A', 9223372036854775807, 9223372036854775807, "
                           "9223372036854775807, 9223372036854775807)"),
            QStringLiteral("pragma ignore_check_constraints = 0") }));
        const GraphData data = Graph(QDate(2024, 5, 1), QDate(2024, 5, 7));
        QCOMPARE(data.letters[0].typed, std::numeric_limits<qint64>::max());
        QCOMPARE(data.letters[0].misses, std::numeric_limits<qint64>::max());
        // A sum that wrapped round could turn the mean negative, where -1 already means that there
        // is no time.
        QVERIFY(data.letters[0].meanMs >= 0);
        QCOMPARE(SaturatingAdd(std::numeric_limits<qint64>::max(), 1), std::numeric_limits<qint64>::max());
        QCOMPARE(SaturatingAdd(2, 3), 5);
    }

    // The index of the period's last day, counted from 0, is weeks × 7 - 1: 52 weeks give 363.
    // Text that is no number counts as one week, while 0 is taken as a number and gives -1, a
    // period without days.
    void weekTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("last");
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

QTEST_MAIN(tst_graphbuilder)
#include "tst_graphbuilder.moc"
