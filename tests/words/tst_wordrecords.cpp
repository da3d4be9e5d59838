// What the romaji judge keeps of a finished word, and what the next word inherits from it.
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
    void claimShownWhileUnsettled();
    void lastWordNeedsWholeN();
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
    QTest::addColumn<QString>("typed"); // the second word's own keys
    QTest::addColumn<qint64>("secondNMs"); // -1 where the n is the second word's own
    QTest::addColumn<qint64>("firstUnitMs");
    // かばん is done at its single n; the learner's second n is the same ん, a right key.
    QTest::newRow("nn across") << QStringLiteral("kaban") << QStringLiteral("いぬ") << QStringLiteral("ninu")
                               << QStringLiteral("RRRR") << QStringLiteral("inu") << qint64(1100) << qint64(100);
    QTest::newRow("other first key") << QStringLiteral("kaban") << QStringLiteral("いぬ") << QStringLiteral("inu")
                                     << QStringLiteral("RRR") << QStringLiteral("inu") << qint64(-1) << qint64(100);
    QTest::newRow("wrong first key") << QStringLiteral("kaban") << QStringLiteral("いぬ") << QStringLiteral("xninu")
                                     << QStringLiteral("WWRRR") << QStringLiteral("inu") << qint64(-1) << qint64(300);
    QTest::newRow("after xn, n is judged")
        << QStringLiteral("kabaxn") << QStringLiteral("いぬ") << QStringLiteral("ninu") << QStringLiteral("WRRR")
        << QStringLiteral("inu") << qint64(-1) << qint64(200);
    // A next word that begins with an n-spelling: the n is its own, or the ん's where the next key
    // says so (kan + neko and kann + neko).
    QTest::newRow("single n, then na") << QStringLiteral("kaban") << QStringLiteral("なつ") << QStringLiteral("natu")
                                       << QStringLiteral("RRRR") << QStringLiteral("natu") << qint64(-1) << qint64(200);
    QTest::newRow("nn, then na") << QStringLiteral("kaban") << QStringLiteral("なつ") << QStringLiteral("nnatu")
                                 << QStringLiteral("RRRRR") << QStringLiteral("natu") << qint64(1100) << qint64(200);
    QTest::newRow("single n, then neko") << QStringLiteral("kaban") << QStringLiteral("ねこ") << QStringLiteral("neko")
                                         << QStringLiteral("RRRR") << QStringLiteral("neko") << qint64(-1)
                                         << qint64(200);
    QTest::newRow("nn, then neko") << QStringLiteral("kaban") << QStringLiteral("ねこ") << QStringLiteral("nneko")
                                   << QStringLiteral("RRRRR") << QStringLiteral("neko") << qint64(1100) << qint64(200);
    QTest::newRow("nn, then niwa") << QStringLiteral("kaban") << QStringLiteral("にわ") << QStringLiteral("nniwa")
                                   << QStringLiteral("RRRRR") << QStringLiteral("niwa") << qint64(1100) << qint64(200);
    QTest::newRow("nn, then a wrong key")
        << QStringLiteral("kaban") << QStringLiteral("ねこ") << QStringLiteral("nnxeko") << QStringLiteral("RRWRRR")
        << QStringLiteral("neko") << qint64(1100) << qint64(300);
}

void TestWordRecords::singleNCarriesOver()
{
    QFETCH(QString, firstKeys);
    QFETCH(QString, reading);
    QFETCH(QString, keys);
    QFETCH(QString, verdicts);
    QFETCH(QString, typed);
    QFETCH(qint64, secondNMs);
    QFETCH(qint64, firstUnitMs);
    const KanaTable& table = ShippedKanaTable();
    WordJudge first(table, u"かばん", RomajiStyle::Hepburn);
    typeKeys(first, firstKeys, 1000 - 100 * (firstKeys.size() - 1));
    QVERIFY(first.done());
    QCOMPARE(first.endedWithSingleN(), firstKeys == u"kaban");
    QCOMPARE(first.nextStart().previousKeyMs, 1000);

    WordJudge second(table, reading, RomajiStyle::Hepburn, first.nextStart());
    QCOMPARE(typeKeys(second, keys, 1100), verdicts);
    QVERIFY(second.done());
    // The previous word's n is not this word's, nor are the wrong keys.
    QCOMPARE(second.typed(), typed);
    QStringList spelled;
    for (const KanaStroke& record : second.records())
        spelled << record.typed;
    QCOMPARE(spelled.join(QString()), typed);
    QCOMPARE(second.previousNMs(), secondNMs);
    QCOMPARE(qint64(second.records().value(0).ms), firstUnitMs);
}

void TestWordRecords::claimShownWhileUnsettled()
{
    // After kaban, an n before ねこ is shown as ね's until the next key says otherwise.
    const KanaTable& table = ShippedKanaTable();
    WordJudge first(table, u"かばん", RomajiStyle::Hepburn);
    typeKeys(first, QStringLiteral("kaban"));
    WordJudge second(table, u"ねこ", RomajiStyle::Hepburn, first.nextStart());
    QCOMPARE(second.guide(), QStringLiteral("neko"));
    QCOMPARE(second.press('n', 600), KeyResult::Right);
    QCOMPARE(second.typed(), QStringLiteral("n"));
    QCOMPARE(second.guide(), QStringLiteral("eko"));
    QCOMPARE(second.press('n', 700), KeyResult::Right);
    QCOMPARE(second.typed(), QStringLiteral("n"));
    QCOMPARE(second.guide(), QStringLiteral("eko"));
    QCOMPARE(second.currentUnit(), 0);
}

void TestWordRecords::lastWordNeedsWholeN()
{
    // Nothing follows the drill's last word: its final ん is not done at a single n.
    const KanaTable& table = ShippedKanaTable();
    WordStart last;
    last.lastInDrill = true;
    WordJudge judge(table, u"げんいん", RomajiStyle::Hepburn, last);
    QCOMPARE(judge.guide(), QStringLiteral("genninn"));
    QCOMPARE(typeKeys(judge, QStringLiteral("gen'in")), QStringLiteral("RRRRRR"));
    QVERIFY(!judge.done());
    QCOMPARE(judge.guide(), QStringLiteral("n"));
    QCOMPARE(typeKeys(judge, QStringLiteral("xn")), QStringLiteral("WR"));
    QVERIFY(judge.done());
    QCOMPARE(judge.records().value(3).typed, QStringLiteral("nn"));
    QCOMPARE(judge.records().value(3).misses, 1);
    QVERIFY(!judge.endedWithSingleN());
}

void TestWordRecords::wordsItCannotJudge()
{
    for (const QString& reading : { QString(), QStringLiteral("漢字"), QStringLiteral("か😀") }) {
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
