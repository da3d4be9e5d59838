// The graph's data: the store's numbers of a period from the day summaries, and the days, coloured
// keys and weakest letters made of them; the Japanese drills of each input apart.
#include "graphbuilder.h"
#include "graphquestions.h"
#include "runs.h"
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

// A Japanese drill of two kana a day ago: the first missed `misses` times, in 3 seconds.
WordRun KanaDrill(KanaInput input, const QString& first, int misses, int minute)
{
    const bool kana = input == KanaInput::Kana;
    WordRun run { NewRunId(), QDateTime(QDate(2024, 5, 6), QTime(9, minute)), QStringLiteral("t"), 1, 2,
        2 + misses + (kana ? 0 : 2), misses, 3000,
        { KanaStroke { 0, 0, first, kana ? first : QStringLiteral("ka"), misses, -1 },
            KanaStroke { 0, 1, QStringLiteral("い"), kana ? QStringLiteral("い") : QStringLiteral("i"), 0, 500 } } };
    run.input = input;
    return run;
}

} // namespace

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

    // Where kana input was used, each input has its chart and weakest kana, labelled; where only
    // romaji was, the page is as it was before kana input.
    void japaneseDrillsByInput_data()
    {
        QTest::addColumn<QList<int>>("inputs"); // the drills' inputs: 0 romaji, 1 kana
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("weakest");
        QTest::addColumn<QString>("caption");
        QTest::newRow("romaji only") << QList<int> { 0 } << QStringList { "ローマ字練習: 1日のかな/分と正確さ" }
                                     << QStringList { "苦手なかな: か（ミス率 66.7%）" } << "ローマ字(&W)";
        QTest::newRow("kana only") << QList<int> { 1 } << QStringList { "かな入力: 1日のかな/分と正確さ" }
                                   << QStringList { "苦手なかな（かな入力）: さ（ミス率 50.0%）" } << "かな入力(&W)";
        QTest::newRow("both") << QList<int> { 1, 0 }
                              << QStringList { "ローマ字入力: 1日のかな/分と正確さ", "かな入力: 1日のかな/分と正確さ" }
                              << QStringList { "苦手なかな（ローマ字入力）: か（ミス率 66.7%）",
                                     "苦手なかな（かな入力）: さ（ミス率 50.0%）" }
                              << "ローマ字/かな(&W)";
    }
    void japaneseDrillsByInput()
    {
        QFETCH(QList<int>, inputs);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, weakest);
        QFETCH(QString, caption);
        // Romaji input misses か twice, kana input さ once; い is right in both.
        for (const int input : inputs) {
            const bool kana = input == 1;
            QVERIFY(StoreRuns(PendingRuns { {},
                                  { KanaDrill(kana ? KanaInput::Kana : KanaInput::Romaji,
                                      kana ? QStringLiteral("さ") : QStringLiteral("か"), kana ? 1 : 2, input) } })
                        .ok());
        }
        const GraphData data = Graph(QDate(2024, 5, 1), QDate(2024, 5, 7));
        QStringList shownTitles;
        QStringList shownWeakest;
        for (const GraphWordInput& input : data.wordInputs) {
            shownTitles << input.title;
            shownWeakest << input.weakestKanaLead + input.weakestKanaParts.join(QStringLiteral("、"));
            QCOMPARE(input.days.size(), 1);
            QCOMPARE(input.days[0].day, QDate(2024, 5, 6));
            QCOMPARE(input.days[0].kanaPerMinute, 40.0);
        }
        QCOMPARE(shownTitles, titles);
        QCOMPARE(shownWeakest, weakest);
        QCOMPARE(data.wordInputs.last().kana, inputs.contains(1));
        QCOMPARE(data.wordsPageCaption, caption);
        // Each input's accuracy from its own keys: kana input 2 of 3 right, romaji input 4 of 6.
        QCOMPARE(data.wordInputs.last().days[0].accuracy, inputs.contains(1) ? 100.0 * 2 / 3 : 100.0 * 4 / 6);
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
