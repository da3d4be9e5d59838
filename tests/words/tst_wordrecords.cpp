// Tests of what the word judge keeps of each typed kana unit.
#include "judgekeys.h"
#include "kanafixture.h"
#include "wordjudge.h"

#include <QTest>

using namespace keyflow;

// What the judge keeps of a finished word: each unit's keys, misses and time, and what the next
// word of the drill inherits.
class TestWordRecords : public QObject {
    Q_OBJECT

private slots:
    void records();
    void singleNCarriesOver_data();
    void singleNCarriesOver();
    void wordsItCannotJudge();
};

void TestWordRecords::records()
{
    const KanaTable& table = ShippedKanaTable();
    WordJudge first(table, u"がっこう", RomajiStyle::Hepburn);
    QCOMPARE(first.units(), (QStringList { "が", "っ", "こ", "う" }));
    QVERIFY(first.records().isEmpty());
    const struct {
        char key;
        qint64 ms;
    } keys[] = { { 'g', 100 }, { 'a', 200 }, { 'k', 300 }, { 'x', 350 }, { 'k', 400 }, { 'o', 500 }, { 'u', 620 } };
    for (const auto& key : keys)
        first.press(key.key, key.ms);
    QVERIFY(first.done());
    QList<KanaStroke> records = first.records();
    QCOMPARE(records.size(), 4);
    const KanaStroke expected[] = { { 0, 0, "が", "ga", 0, -1 }, { 0, 1, "っ", "k", 0, 100 },
        { 0, 2, "こ", "ko", 1, 200 }, { 0, 3, "う", "u", 0, 120 } };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(records[i].word, expected[i].word);
        QCOMPARE(records[i].pos, expected[i].pos);
        QCOMPARE(records[i].kana, expected[i].kana);
        QCOMPARE(records[i].typed, expected[i].typed);
        QCOMPARE(records[i].misses, expected[i].misses);
        QCOMPARE(records[i].ms, expected[i].ms);
    }
    const WordStart next = first.nextStart();
    QVERIFY(!next.firstInDrill);
    QCOMPARE(next.previousKeyMs, 620);
    QVERIFY(!next.afterSingleN);

    // A later word's first unit counts from the previous word's last key; a combined unit typed
    // as its parts keeps all its letters.
    WordJudge second(table, u"シャシン", RomajiStyle::Hepburn, next);
    QCOMPARE(typeKeys(second, QStringLiteral("shixyasin"), 700), QStringLiteral("RRRRRRRRR"));
    records = second.records();
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0].kana, QStringLiteral("しゃ"));
    QCOMPARE(records[0].typed, QStringLiteral("shixya"));
    QCOMPARE(records[0].ms, 1200 - 620);
    QCOMPARE(records[1].typed, QStringLiteral("si"));
    QCOMPARE(records[1].ms, 200);
    QCOMPARE(records[2].typed, QStringLiteral("n"));
    QCOMPARE(records[2].ms, 100);
    QVERIFY(second.endedWithSingleN());
}

void TestWordRecords::singleNCarriesOver_data()
{
    QTest::addColumn<QString>("firstKeys");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<int>("firstUnitMs");
    // かばん is done at its single n; the learner's second n is the same ん.
    QTest::newRow("nn across") << QStringLiteral("kaban") << QStringLiteral("いぬ") << QStringLiteral("ninu")
                               << QStringLiteral("NRRR") << 100;
    QTest::newRow("other first key") << QStringLiteral("kaban") << QStringLiteral("いぬ") << QStringLiteral("inu")
                                     << QStringLiteral("RRR") << 100;
    QTest::newRow("only the first key") << QStringLiteral("kaban") << QStringLiteral("なつ") << QStringLiteral("nnatu")
                                        << QStringLiteral("NRRRR") << 200;
    QTest::newRow("wrong first key") << QStringLiteral("kaban") << QStringLiteral("いぬ") << QStringLiteral("xninu")
                                     << QStringLiteral("WWRRR") << 300;
    QTest::newRow("after xn") << QStringLiteral("kabaxn") << QStringLiteral("なつ") << QStringLiteral("natu")
                              << QStringLiteral("RRRR") << 200;
    QTest::newRow("after xn, n is judged") << QStringLiteral("kabaxn") << QStringLiteral("いぬ")
                                           << QStringLiteral("ninu") << QStringLiteral("WRRR") << 200;
}

void TestWordRecords::singleNCarriesOver()
{
    QFETCH(QString, firstKeys);
    QFETCH(QString, reading);
    QFETCH(QString, keys);
    QFETCH(QString, verdicts);
    QFETCH(int, firstUnitMs);
    const KanaTable& table = ShippedKanaTable();
    WordJudge first(table, u"かばん", RomajiStyle::Hepburn);
    typeKeys(first, firstKeys, 1000 - 100 * (firstKeys.size() - 1));
    QVERIFY(first.done());
    QCOMPARE(first.endedWithSingleN(), firstKeys == u"kaban");
    QCOMPARE(first.nextStart().previousKeyMs, 1000);

    WordJudge second(table, reading, RomajiStyle::Hepburn, first.nextStart());
    QCOMPARE(typeKeys(second, keys, 1100), verdicts);
    QVERIFY(second.done());
    // Only the right keys are the word's: neither the wrong ones nor the previous word's n.
    QString right;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (verdicts[i] == u'R')
            right += keys[i];
    }
    QCOMPARE(second.typed(), right);
    QCOMPARE(second.records().value(0).ms, firstUnitMs);
}

void TestWordRecords::wordsItCannotJudge()
{
    for (const QString& reading : { QString(), QStringLiteral("漢字"), QStringLiteral("かa") }) {
        WordStart start;
        start.firstInDrill = false;
        start.previousKeyMs = 500;
        start.afterSingleN = true;
        WordJudge judge(ShippedKanaTable(), reading, RomajiStyle::Hepburn, start);
        QVERIFY(judge.done());
        QCOMPARE(judge.unitCount(), 0);
        QVERIFY(judge.records().isEmpty());
        QCOMPARE(judge.press('n', 600), KeyResult::Neutral);
        // Nothing was typed: the next word starts where this one did.
        QCOMPARE(judge.nextStart().previousKeyMs, 500);
        QVERIFY(judge.nextStart().afterSingleN);
    }
}

QTEST_GUILESS_MAIN(TestWordRecords)
#include "tst_wordrecords.moc"
