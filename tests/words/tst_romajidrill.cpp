// A romaji drill of several words: the n that makes a word's final ん nn, the drill's last word, and
// the guide of a level bound to rows.
#include "kanafixture.h"
#include "romajidrill.h"

#include <QTest>

using namespace keyflow;

namespace {
QList<Word> wordsOf(const QStringList& readings)
{
    QList<Word> words;
    for (const QString& reading : readings)
        words.append(Word { reading, reading });
    return words;
}

// Types the keys 100 ms apart from 1000 ms; R right, W wrong, N neutral.
QString typeDrill(RomajiDrill& drill, const QString& keys)
{
    QString verdicts;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const KeyResult verdict = drill.press(keys[i].toLatin1(), 1000 + 100 * i);
        verdicts += verdict == KeyResult::Right ? u'R' : (verdict == KeyResult::Wrong ? u'W' : u'N');
    }
    return verdicts;
}

QStringList typedUnits(const WordRun& run)
{
    QStringList typed;
    for (const KanaStroke& unit : run.units)
        typed << unit.kana + u'=' + unit.typed;
    return typed;
}
} // namespace

class TestRomajiDrill : public QObject {
    Q_OBJECT

private slots:
    void finalNTypedNn_data();
    void finalNTypedNn();
    void secondNTimesTheN();
    void guideKeepsToTheLevelsRows();
    void weakestAreKana();
    void cutShortKeepsCompleteKana_data();
    void cutShortKeepsCompleteKana();
    void appendedEntriesFreeTheLastN();
};

void TestRomajiDrill::finalNTypedNn_data()
{
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<QStringList>("units");
    QTest::newRow("nn across words") << QStringList { "かばん", "いぬ" } << QStringLiteral("kabanninu")
                                     << QStringLiteral("RRRRRRRRR")
                                     << QStringList { "か=ka", "ば=ba", "ん=nn", "い=i", "ぬ=nu" };
    QTest::newRow("kan + neko") << QStringList { "かん", "ねこ" } << QStringLiteral("kanneko")
                                << QStringLiteral("RRRRRRR") << QStringList { "か=ka", "ん=n", "ね=ne", "こ=ko" };
    QTest::newRow("kann + neko") << QStringList { "かん", "ねこ" } << QStringLiteral("kannneko")
                                 << QStringLiteral("RRRRRRRR") << QStringList { "か=ka", "ん=nn", "ね=ne", "こ=ko" };
    // The last word's final ん waits for its second n: the drill does not end at the first.
    QTest::newRow("the last word") << QStringList { "げんいん" } << QStringLiteral("gen'inn")
                                   << QStringLiteral("RRRRRRR") << QStringList { "げ=ge", "ん=n'", "い=i", "ん=nn" };
    QTest::newRow("the last word, a slip first") << QStringList { "ほん" } << QStringLiteral("honkn")
                                                 << QStringLiteral("RRRWR") << QStringList { "ほ=ho", "ん=nn" };
}

void TestRomajiDrill::finalNTypedNn()
{
    QFETCH(QStringList, readings);
    QFETCH(QString, keys);
    QFETCH(QString, verdicts);
    QFETCH(QStringList, units);
    RomajiDrill drill(ShippedKanaTable(), wordsOf(readings), RomajiStyle::Hepburn, QStringLiteral("t"));
    QCOMPARE(typeDrill(drill, keys.chopped(1)), verdicts.chopped(1));
    QVERIFY(!drill.finished());
    QCOMPARE(typeDrill(drill, keys.right(1)), verdicts.right(1));
    QVERIFY(drill.finished());
    const WordRun run = drill.run(QStringLiteral("id"), QDateTime());
    QCOMPARE(typedUnits(run), units);
    // Every key is either a unit's letter or a miss.
    int letters = 0;
    for (const KanaStroke& unit : run.units)
        letters += int(unit.typed.size());
    QCOMPARE(run.keys, int(keys.size()));
    QCOMPARE(letters + run.misses, run.keys);
}

void TestRomajiDrill::secondNTimesTheN()
{
    // ん is complete at its second n: its time runs to it, and the next unit's from it.
    RomajiDrill drill(ShippedKanaTable(), wordsOf({ "ほん", "いぬ" }), RomajiStyle::Hepburn, QStringLiteral("t"));
    const struct {
        char key;
        qint64 ms;
    } keys[] = { { 'h', 0 }, { 'o', 100 }, { 'n', 300 }, { 'n', 700 }, { 'i', 800 }, { 'n', 900 }, { 'u', 1000 } };
    for (const auto& key : keys)
        QCOMPARE(drill.press(key.key, key.ms), KeyResult::Right);
    QVERIFY(drill.finished());
    const QList<KanaStroke> units = drill.run(QStringLiteral("id"), QDateTime()).units;
    QCOMPARE(units.size(), 4);
    QCOMPARE(units[1].typed, QStringLiteral("nn"));
    QCOMPARE(units[1].ms, 600);
    QCOMPARE(units[2].ms, 100);
    QCOMPARE(units[2].word, 1);
}

void TestRomajiDrill::guideKeepsToTheLevelsRows()
{
    const KeySet rows = KeySet::of(HomeAndTopRowLetters);
    for (const RomajiStyle style : { RomajiStyle::Hepburn, RomajiStyle::Kunrei }) {
        RomajiDrill drill(ShippedKanaTable(), wordsOf({ "いちご", "ふじ" }), style, QStringLiteral("t"), rows);
        QCOMPARE(drill.judge().guide(), QStringLiteral("itigo"));
        typeDrill(drill, QStringLiteral("itigo"));
        QCOMPARE(
            drill.judge().guide(), style == RomajiStyle::Hepburn ? QStringLiteral("fuji") : QStringLiteral("huji"));
        QCOMPARE(drill.nextKey(), style == RomajiStyle::Hepburn ? 'f' : 'h');
    }
}

void TestRomajiDrill::weakestAreKana()
{
    // Missed marks and digits are keys the learner missed, not kana: the result names kana only.
    RomajiDrill drill(ShippedKanaTable(), wordsOf({ "はい、２つ！" }), RomajiStyle::Hepburn, QStringLiteral("t"));
    QCOMPARE(typeDrill(drill, QStringLiteral("hai.,32tu1!")), QStringLiteral("RRRWRWRRRWR"));
    QVERIFY(drill.finished());
    const RomajiResult result = drill.result();
    QCOMPARE(result.misses, 3);
    QCOMPARE(result.kana, 6);
    for (const QString& kana : result.weakest)
        QVERIFY2(IsKana(kana), qPrintable(kana));
    QCOMPARE(result.weakest.size(), 3);
}

void TestRomajiDrill::cutShortKeepsCompleteKana_data()
{
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<int>("words");
    QTest::newRow("in an entry") << QStringList { "かさ", "いぬ" } << QStringLiteral("kasain")
                                 << QStringList { "か=ka", "さ=sa", "い=i" } << 2;
    QTest::newRow("in a unit, the n before it complete")
        << QStringList { "しんぶん" } << QStringLiteral("shinb") << QStringList { "し=shi", "ん=n" } << 1;
    QTest::newRow("at an entry's start") << QStringList { "かさ", "いぬ" } << QStringLiteral("kasa")
                                         << QStringList { "か=ka", "さ=sa" } << 1;
    QTest::newRow("a slip at an entry's start")
        << QStringList { "かさ", "いぬ" } << QStringLiteral("kasaq") << QStringList { "か=ka", "さ=sa" } << 1;
    // The n after a word's single-n ん made it nn, although the next word was not begun.
    QTest::newRow("the previous ん's second n")
        << QStringList { "ほん", "いぬ" } << QStringLiteral("honn") << QStringList { "ほ=ho", "ん=nn" } << 1;
}

// A test's time runs out in the middle of an entry: its complete kana count and are kept, the keys
// typed count, and the time is the test's whole time.
void TestRomajiDrill::cutShortKeepsCompleteKana()
{
    QFETCH(QStringList, readings);
    QFETCH(QString, keys);
    QFETCH(QStringList, units);
    QFETCH(int, words);
    RomajiDrill drill(ShippedKanaTable(), wordsOf(readings), RomajiStyle::Hepburn, QStringLiteral("t"));
    typeDrill(drill, keys);
    QVERIFY(!drill.finished());
    QCOMPARE(drill.firstKeyMs(), 1000);
    drill.cutShort(61000);
    QVERIFY(drill.finished());
    QCOMPARE(drill.press('a', 61100), KeyResult::Neutral);
    const WordRun run = drill.run(QStringLiteral("id"), QDateTime());
    QCOMPARE(typedUnits(run), units);
    QCOMPARE(run.words, words);
    QCOMPARE(run.kana, int(units.size()));
    QCOMPARE(run.keys, int(keys.size()));
    QCOMPARE(run.ms, 60000);
    for (const KanaStroke& unit : run.units)
        QVERIFY(unit.word < run.words);
}

// The last entry's final ん needs nn; once more entries follow it, a single n does.
void TestRomajiDrill::appendedEntriesFreeTheLastN()
{
    RomajiDrill drill(ShippedKanaTable(), wordsOf({ "ほん" }), RomajiStyle::Hepburn, QStringLiteral("t"));
    drill.append(wordsOf({ "いぬ" }));
    QCOMPARE(drill.wordCount(), 2);
    QCOMPARE(typeDrill(drill, QStringLiteral("honinu")), QStringLiteral("RRRRRR"));
    QVERIFY(drill.finished());
    QCOMPARE(drill.run(QStringLiteral("id"), QDateTime()).words, 2);
}

QTEST_GUILESS_MAIN(TestRomajiDrill)
#include "tst_romajidrill.moc"
