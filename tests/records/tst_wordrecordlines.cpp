// The lines of the records window's page of the Japanese drills, made from given figures.
#include "wordrecordlines.h"

#include <QTest>

using namespace keyflow;

// addColumn and QFETCH handle a column's type through Qt's meta-type system. The macro specialises
// a Qt template, so it stands at global scope, outside any namespace, and ahead of the first use
// of the type.
Q_DECLARE_METATYPE(keyflow::WordDrill)
Q_DECLARE_METATYPE(keyflow::WordSummary)
Q_DECLARE_METATYPE(std::vector<keyflow::KanaTally>)

namespace {

const QString Ideo(u'\u3000');

// Builds a tally from UTF-8 literals, each entry being the kana, times typed and misses. The order
// given is kept, so a test can pass entries unsorted and see the sorting done by the code it
// calls.
std::vector<KanaTally> Tally(const QList<std::tuple<const char*, int, int>>& kana)
{
    std::vector<KanaTally> tally;
    for (const auto& [name, typed, misses] : kana)
        tally.push_back({ QString::fromUtf8(name), typed, misses });
    return tally;
}

} // namespace

// Checks the texts from single figures up to the whole summary, each by a table that the _data
// slot fills and its partner reads. The figures come first because the later lines are built of
// the same speed and accuracy texts: a fault there shows in drillLines and summaryLines too.
class TestWordRecordLines : public QObject {
    Q_OBJECT
private slots:
    void figures_data();
    void figures();
    void drillLines_data();
    void drillLines();
    void weakestKana_data();
    void weakestKana();
    void summaryLines_data();
    void summaryLines();
};

void TestWordRecordLines::figures_data()
{
    QTest::addColumn<qint64>("kana");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<qint64>("keys");
    QTest::addColumn<qint64>("misses");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("accuracy");

    // Right keys are the keys judged less the wrong ones.
    QTest::newRow("the result line's example") << 20LL << 10000LL << 40LL << 2LL << " 120かな/分"
                                               << "正確さ 95.0%";
    // 1 kana in 120000 ms is 0.5 a minute, shown as 1 in four cells.
    QTest::newRow("a half rounds up") << 1LL << 120000LL << 3LL << 0LL << "   1かな/分"
                                      << "正確さ 100.0%";
    // 6 right keys of 7 are 85.714 %, cut to one decimal by rounding.
    QTest::newRow("accuracy to a tenth") << 300LL << 60000LL << 7LL << 1LL << " 300かな/分"
                                         << "正確さ 85.7%";
    // 5000 kana in 6 seconds are 50000 a minute: five digits in four cells push the line wider,
    // where CountLine would drop the last digit.
    QTest::newRow("a figure wider than its cells stays whole") << 5000LL << 6000LL << 10LL << 0LL << "50000かな/分"
                                                               << "正確さ 100.0%";
    // Both divisors are 0 here; a dash takes the place of each figure.
    QTest::newRow("no time, no key judged") << 3LL << 0LL << 0LL << 0LL << "   -かな/分"
                                            << "正確さ -";
    // 2 keys less 5 misses would be -150 %, so the share is held at 0.
    QTest::newRow("more misses than keys") << 3LL << 60000LL << 2LL << 5LL << "   3かな/分"
                                           << "正確さ 0.0%";
}

void TestWordRecordLines::figures()
{
    QFETCH(qint64, kana);
    QFETCH(qint64, ms);
    QFETCH(qint64, keys);
    QFETCH(qint64, misses);
    QFETCH(QString, speed);
    QFETCH(QString, accuracy);
    QCOMPARE(KanaPerMinuteText(kana, ms), speed);
    QCOMPARE(AccuracyText(keys, misses), accuracy);
}

void TestWordRecordLines::drillLines_data()
{
    QTest::addColumn<WordDrill>("drill");
    QTest::addColumn<bool>("labelInput");
    QTest::addColumn<QStringList>("lines");

    // 20 kana in 10000 ms make 120 a minute, and 38 right keys of 40 make 95.0 %.
    const WordDrill words { "09:05:03", "レベル1", DrillKind::Words, 0, KanaInput::Romaji, 20, 40, 2, 10000 };
    // Without the label its eight cells are filled with spaces, so the speed stands in the same
    // column as in the labelled row below.
    QTest::newRow("ten words") << words << false
                               << QStringList { "  09:05:03 レベル1", "            120かな/分 正確さ 95.0%" };
    QTest::newRow("ten words, romaji named")
        << words << true << QStringList { "  09:05:03 レベル1", "  ローマ字  120かな/分 正確さ 95.0%" };
    WordDrill test { "21:00:00", "フレーズ", DrillKind::Test, 180, KanaInput::Kana, 393, 420, 21, 180000 };
    // A full-width character counts as two cells: かな takes four of the label's eight, and four
    // spaces make up the rest.
    QTest::newRow("a test in kana input, named")
        << test << true << QStringList { "  21:00:00 3分テスト フレーズ", "  かな      131かな/分 正確さ 95.0%" };
    // The row above already holds its own copy of the drill, so this change reaches only the next
    // row. The speed stays 131 because it comes from the 180000 ms, not from testSeconds; 90 is no
    // multiple of 60, so the length is written in seconds.
    test.testSeconds = 90;
    QTest::newRow("a test of no whole minutes")
        << test << false << QStringList { "  21:00:00 90秒テスト フレーズ", "            131かな/分 正確さ 95.0%" };
    const WordDrill text { "07:30:00", "日記", DrillKind::Text, 0, KanaInput::Romaji, 90, 200, 0, 60000 };
    QTest::newRow("a text") << text << false
                            << QStringList { "  07:30:00 日記", "             90かな/分 正確さ 100.0%" };
}

void TestWordRecordLines::drillLines()
{
    QFETCH(WordDrill, drill);
    QFETCH(bool, labelInput);
    QFETCH(QStringList, lines);
    QCOMPARE(WordDrillLines(drill, labelInput), lines);
}

void TestWordRecordLines::weakestKana_data()
{
    QTest::addColumn<std::vector<KanaTally>>("tally");
    QTest::addColumn<QStringList>("weakest");

    // The rates are 2/10, 1/2 and 5/50, so か comes last although it has the most misses.
    QTest::newRow("the most misses for each time first")
        << Tally({ { "し", 10, 2 }, { "つ", 2, 1 }, { "か", 50, 5 } }) << QStringList { "つ", "し", "か" };
    // All three miss half the time. あ and ち have 2 misses to the 1 of ふ, and between those two the
    // kana's own order decides.
    QTest::newRow("the same rate: more misses first, then the kana")
        << Tally({ { "ふ", 2, 1 }, { "ち", 4, 2 }, { "あ", 4, 2 } }) << QStringList { "あ", "ち", "ふ" };
    QTest::newRow("kana never missed are no weak kana")
        << Tally({ { "し", 10, 0 }, { "つ", 3, 1 } }) << QStringList { "つ" };
    // The four left out have a rate of 1 and would lead the list if they counted. The long mark ー
    // and the two-character しゃ do count as kana.
    QTest::newRow("marks, digits, letters and the space left out")
        << Tally({ { "、", 1, 1 }, { "7", 1, 1 }, { "a", 1, 1 }, { " ", 1, 1 }, { "ー", 5, 1 }, { "しゃ", 5, 1 } })
        << QStringList { "しゃ", "ー" };
    // Six kana tie on rate and misses, so the kana order decides that か is the one dropped.
    QTest::newRow("five at most") << Tally(
        { { "あ", 1, 1 }, { "い", 1, 1 }, { "う", 1, 1 }, { "え", 1, 1 }, { "お", 1, 1 }, { "か", 1, 1 } })
                                  << QStringList { "あ", "い", "う", "え", "お" };
    QTest::newRow("nothing typed") << std::vector<KanaTally>() << QStringList();
}

void TestWordRecordLines::weakestKana()
{
    QFETCH(std::vector<KanaTally>, tally);
    QFETCH(QStringList, weakest);
    QCOMPARE(WeakestKana(tally), weakest);
}

void TestWordRecordLines::summaryLines_data()
{
    QTest::addColumn<WordSummary>("summary");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("nothing stored") << WordSummary() << QStringList { "記録はまだありません" };

    // inputs[0] holds the romaji figures and inputs[1] the kana ones, as the headings expected
    // further down show.
    WordSummary romaji;
    romaji.firstYmd = QStringLiteral("2024/05/01");
    romaji.inputs[0].drills = 12;
    romaji.inputs[0].tests = 4;
    // As the store gives them, by length then list; each length's fastest comes first.
    romaji.inputs[0].bests
        = { { 60, "ことわざ", 100, 60000, "2024/05/02" }, { 60, "フレーズ", 131, 60000, "2024/05/03" },
              { 180, "フレーズ", 330, 180000, "2024/05/04" }, { 600, "レベル1", 1000, 600000, "2024/05/05" } };
    romaji.inputs[0].kana = Tally({ { "し", 10, 3 }, { "つ", 10, 1 } });
    // The store's order has 100 before 131 for one minute; the lines turn these two round but keep
    // the lengths rising. Speeds are worked out from kana and ms: 330 in 180000 ms is 110. The
    // drill count has six cells and the test count four, which makes up for the shorter label.
    QTest::newRow("one input: no names") << romaji
                                         << QStringList { "最初の記録日付" + Ideo + "2024/05/01(水)",
                                                "練習の記録回数" + Ideo + "    12回",
                                                "テストの記録回数" + Ideo + "   4回",
                                                " 1分テストの最高" + Ideo + " 131かな/分 2024/05/03(金) フレーズ",
                                                " 1分テストの最高" + Ideo + " 100かな/分 2024/05/02(木) ことわざ",
                                                " 3分テストの最高" + Ideo + " 110かな/分 2024/05/04(土) フレーズ",
                                                "10分テストの最高" + Ideo + " 100かな/分 2024/05/05(日) レベル1",
                                                "期間の苦手なかな" + Ideo + "し、つ" };

    // Romaji has drills but no test, kana a test but no drill: one of the two is enough for an
    // input to appear, and with both present each gets its heading.
    WordSummary both;
    both.firstYmd = QStringLiteral("2024/04/30");
    both.inputs[0].drills = 3;
    // Typed without a miss reads ミスなし, while the empty tally of inputs[1] reads 練習なし.
    both.inputs[0].kana = Tally({ { "し", 10, 0 } });
    both.inputs[1].tests = 1;
    // 150 kana in 90000 ms are 100 a minute.
    both.inputs[1].bests = { { 90, "レベル2", 150, 90000, "2024/05/06" } };
    QTest::newRow("both inputs, each under its name")
        << both
        << QStringList { "最初の記録日付" + Ideo + "2024/04/30(火)", "【ローマ字入力】",
               "練習の記録回数" + Ideo + "     3回", "テストの記録回数" + Ideo + "   0回",
               "期間の苦手なかな" + Ideo + "（ミスなし）", "【かな入力】", "練習の記録回数" + Ideo + "     0回",
               "テストの記録回数" + Ideo + "   1回", "90秒テストの最高" + Ideo + " 100かな/分 2024/05/06(月) レベル2",
               "期間の苦手なかな" + Ideo + "（練習なし）" };
}

void TestWordRecordLines::summaryLines()
{
    QFETCH(WordSummary, summary);
    QFETCH(QStringList, lines);
    QCOMPARE(WordSummaryLines(summary), lines);
}

// Runs the slots with no application object at all, so code reached from here must not need one.
QTEST_APPLESS_MAIN(TestWordRecordLines)
#include "tst_wordrecordlines.moc"
