// A drill of several words: in romaji input the n that makes a word's final ん nn, the drill's last
// word and the guide of a level bound to rows; in kana input the keys of each kana, the units stored,
// the entries it cannot type and the keys of the other input; in both, held keys, the result's time,
// speed and weakest kana.
#include "kanafixture.h"
#include "layoutfixture.h"
#include "pendingrun.h"
#include "romajidrill.h"
#include "runs.h"
#include "storefixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;
using namespace keyflow::test;

namespace {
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

// Presses the keys written as the kana on them (see PressesOf) 100 ms apart from 1000 ms.
QString pressDrill(RomajiDrill& drill, QStringView keys)
{
    QString verdicts;
    qint64 ms = 1000;
    for (const KanaKeyPress& press : PressesOf(ShippedKanaLayout(), keys)) {
        const KeyResult verdict = drill.press(press, ms);
        ms += 100;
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
    void weakest_data();
    void weakest();
    void timedFromTheStart();
    void repeats_data();
    void repeats();
    void kanaRepeats();
    void kanaInput_data();
    void kanaInput();
    void kanaInputTimesAcrossEntries();
    void entriesTheInputCannotType();
    void keysOfTheOtherInput();
    void kanaDrillStoredAndKept();
    void resultText_data();
    void resultText();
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
    RomajiDrill drill(ShippedKanaTable(), WordsOf(readings), RomajiStyle::Hepburn, QStringLiteral("t"), 0);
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
    RomajiDrill drill(ShippedKanaTable(), WordsOf({ "ほん", "いぬ" }), RomajiStyle::Hepburn, QStringLiteral("t"), 0);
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
        RomajiDrill drill(ShippedKanaTable(), WordsOf({ "いちご", "ふじ" }), style, QStringLiteral("t"), 0, rows);
        QCOMPARE(drill.entry().guide(), QStringLiteral("itigo"));
        typeDrill(drill, QStringLiteral("itigo"));
        QCOMPARE(
            drill.entry().guide(), style == RomajiStyle::Hepburn ? QStringLiteral("fuji") : QStringLiteral("huji"));
        QCOMPARE(drill.nextKey(), style == RomajiStyle::Hepburn ? 'f' : 'h');
    }
}

void TestRomajiDrill::weakest_data()
{
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("weakest");
    // Missed marks and digits are keys the learner missed, not kana: the result names kana only.
    QTest::newRow("marks and digits missed")
        << QStringList { "はい、２つ！" } << QStringLiteral("hai.,32tu1!") << QStringList {};
    // A kana typed without a miss is no weak spot, however slowly it came.
    QTest::newRow("no miss") << QStringList { "きっぷ" } << QStringLiteral("kippu") << QStringList {};
    QTest::newRow("the missed first") << QStringList { "かきく", "かき" } << QStringLiteral("kakiksxukaxki")
                                      << QStringList { "く", "き" };
}

void TestRomajiDrill::weakest()
{
    QFETCH(QStringList, readings);
    QFETCH(QString, keys);
    QFETCH(QStringList, weakest);
    RomajiDrill drill(ShippedKanaTable(), WordsOf(readings), RomajiStyle::Hepburn, QStringLiteral("t"), 0);
    typeDrill(drill, keys);
    QVERIFY(drill.finished());
    const RomajiResult result = drill.result();
    QCOMPARE(result.weakest, weakest);
    const QString text = RomajiResultText(result);
    if (weakest.isEmpty()) {
        QVERIFY2(text.endsWith(QStringLiteral("\nミスしたかなはありません。")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("苦手")));
    } else {
        QVERIFY2(
            text.endsWith(QStringLiteral("\n苦手なかな: ") + weakest.join(QStringLiteral("、"))), qPrintable(text));
    }
}

// The drill runs from its first word shown; its keys a minute are the right ones. The records keep
// every key judged and the time from the first key, as they always have.
void TestRomajiDrill::timedFromTheStart()
{
    RomajiDrill drill(ShippedKanaTable(), WordsOf({ "きっぷ" }), RomajiStyle::Hepburn, QStringLiteral("t"), 1000);
    const struct {
        char key;
        qint64 ms;
    } keys[] = { { 'k', 3000 }, { 'x', 3200 }, { 'i', 3400 }, { 'p', 3600 }, { 'p', 3800 }, { 'u', 4000 } };
    for (const auto& key : keys)
        drill.press(key.key, key.ms);
    QVERIFY(drill.finished());
    const RomajiResult result = drill.result();
    QCOMPARE(result.ms, 3000);
    QCOMPARE(result.rightKeys(), 5);
    // 5 right keys and 3 kana in 3 s; 5 of 6 keys right.
    QCOMPARE(
        RomajiResultText(result).section(u'\n', 0, 0), QStringLiteral("3.0秒　60かな/分　100キー/分　正確さ 83.3%"));
    const WordRun run = drill.run(QStringLiteral("id"), QDateTime());
    QCOMPARE(run.keys, 6);
    QCOMPARE(run.misses, 1);
    QCOMPARE(run.ms, 1000);
}

// A press of a key already down types nothing: a hold is one miss at most, of the unit being typed.
void TestRomajiDrill::repeats_data()
{
    QTest::addColumn<QString>("keys"); // a capital: a repeat of the key held, pressed last
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<QStringList>("units");
    QTest::newRow("a right key held") << QStringLiteral("kipPPPpu") << QStringLiteral("RRRWNNRR")
                                      << QStringList { "き=ki/0", "っ=p/0", "ぷ=pu/1" };
    QTest::newRow("a wrong key held") << QStringLiteral("kxXXXippu") << QStringLiteral("RWNNNRRRR")
                                      << QStringList { "き=ki/1", "っ=p/0", "ぷ=pu/0" };
    // What the drill did not see go down (the Enter that started it) is no key of the drill.
    QTest::newRow("a key held from before")
        << QStringLiteral("\t\tkippu") << QStringLiteral("NNRRRRR") << QStringList { "き=ki/0", "っ=p/0", "ぷ=pu/0" };
}

void TestRomajiDrill::kanaRepeats()
{
    // On the kana keys as in romaji: a held か types one か and is one miss, of the next kana.
    const KanaLayout& layout = ShippedKanaLayout();
    RomajiDrill drill(layout, WordsOf({ "かか" }), QStringLiteral("t"), 0);
    const KanaKeyPress ka = *layout.pressFor(u'か');
    QCOMPARE(drill.press(ka, 100), KeyResult::Right);
    QCOMPARE(drill.press(ka, 200, true), KeyResult::Wrong);
    QCOMPARE(drill.press(ka, 300, true), KeyResult::Neutral);
    QCOMPARE(drill.entry().typed(), QStringLiteral("か"));
    QCOMPARE(drill.press(ka, 400), KeyResult::Right);
    QVERIFY(drill.finished());
    const WordRun run = drill.run(QStringLiteral("id"), QDateTime());
    QCOMPARE(run.keys, 3);
    QCOMPARE(run.units.at(1).misses, 1);
}

void TestRomajiDrill::repeats()
{
    QFETCH(QString, keys);
    QFETCH(QString, verdicts);
    QFETCH(QStringList, units);
    RomajiDrill drill(ShippedKanaTable(), WordsOf({ "きっぷ" }), RomajiStyle::Hepburn, QStringLiteral("t"), 0);
    QString got;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        // A leading tab is a key held since before the drill: its presses are all repeats.
        const bool repeat = c.isUpper() || (c == u'\t' && keys.left(i + 1).count(u'\t') == i + 1);
        const KeyResult verdict = drill.press(c.toLower().toLatin1(), 100 * i, repeat);
        got += verdict == KeyResult::Right ? u'R' : (verdict == KeyResult::Wrong ? u'W' : u'N');
    }
    QCOMPARE(got, verdicts);
    QVERIFY(drill.finished());
    const WordRun run = drill.run(QStringLiteral("id"), QDateTime());
    QStringList typed;
    for (const KanaStroke& unit : run.units)
        typed << QStringLiteral("%1=%2/%3").arg(unit.kana, unit.typed).arg(unit.misses);
    QCOMPARE(typed, units);
    QCOMPARE(run.keys, int(verdicts.count(u'R') + verdicts.count(u'W')));
}

void TestRomajiDrill::kanaInput_data()
{
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<QStringList>("units"); // kana=keys/misses
    const auto row = [](const char* name, const QStringList& readings, const char16_t* keys, const char* verdicts,
                         const QStringList& units) {
        QTest::newRow(name) << readings << QString::fromUtf16(keys) << QString::fromLatin1(verdicts) << units;
    };
    row("voiced and semi-voiced kana are two keys", { "がっこう", "ぱん" }, u"か゛っこうは゜ん", "RRRRRRRR",
        { "が=か゛/0", "っ=っ/0", "こ=こ/0", "う=う/0", "ぱ=は゜/0", "ん=ん/0" });
    // A wrong key is a miss of the kana being typed: after は is done, a ゛ is a miss of な.
    row("a wrong ゛ and a wrong key", { "はな", "か" }, u"は゛なさか", "RWRWR", { "は=は/0", "な=な/1", "か=か/1" });
    row("katakana as its hiragana, small kana with Shift", { "キャベツ", "コーヒー" }, u"き⇧やへ゛つこーひー",
        "RRRRRRRRR", { "き=き/0", "ゃ=ゃ/0", "べ=へ゛/0", "つ=つ/0", "こ=こ/0", "ー=ー/0", "ひ=ひ/0", "ー=ー/0" });
    row("Shift missing for a small kana", { "しゃ" }, u"しや⇧や", "RWR", { "し=し/0", "ゃ=ゃ/1" });
}

void TestRomajiDrill::kanaInput()
{
    QFETCH(QStringList, readings);
    QFETCH(QString, keys);
    QFETCH(QString, verdicts);
    QFETCH(QStringList, units);
    RomajiDrill drill(ShippedKanaLayout(), WordsOf(readings), QStringLiteral("t"), 0);
    QCOMPARE(drill.input(), KanaInput::Kana);
    QCOMPARE(pressDrill(drill, keys), verdicts);
    QVERIFY(drill.finished());
    QCOMPARE(drill.nextKanaKey(), std::nullopt);
    const WordRun run = drill.run(QStringLiteral("id"), QDateTime());
    QCOMPARE(run.input, KanaInput::Kana);
    QStringList stored;
    int keysOfUnits = 0;
    for (const KanaStroke& unit : run.units) {
        stored << QStringLiteral("%1=%2/%3").arg(unit.kana, unit.typed).arg(unit.misses);
        keysOfUnits += int(unit.typed.size());
    }
    QCOMPARE(stored, units);
    QCOMPARE(run.words, int(readings.size()));
    QCOMPARE(run.kana, int(units.size()));
    QCOMPARE(run.keys, int(verdicts.size()));
    QCOMPARE(run.misses, int(verdicts.count(u'W')));
    // Every key is either a key of a unit or a miss.
    QCOMPARE(keysOfUnits + run.misses, run.keys);
    QCOMPARE(run.ms, 100 * int(verdicts.size() - 1));
}

void TestRomajiDrill::kanaInputTimesAcrossEntries()
{
    // A unit's time runs from the previous unit's last key, over the end of a word too; the result
    // counts kana, keys and the weakest kana as in romaji input.
    const KanaLayout& layout = ShippedKanaLayout();
    RomajiDrill drill(layout, WordsOf({ "だ", "いし" }), QStringLiteral("t"), 0);
    QCOMPARE(drill.nextKanaKey(), layout.pressFor(u'た'));
    QCOMPARE(drill.nextKey(), 0);
    const struct {
        QChar kana;
        qint64 ms;
    } keys[] = { { u'た', 100 }, { u'゛', 250 }, { u'い', 600 }, { u'き', 700 }, { u'し', 900 } };
    for (const auto& key : keys)
        drill.press(*layout.pressFor(key.kana), key.ms);
    QVERIFY(drill.finished());
    const WordRun run = drill.run(QStringLiteral("id"), QDateTime());
    QCOMPARE(run.units.size(), 3);
    QCOMPARE(run.units[0].ms, -1);
    QCOMPARE(run.units[1].ms, 350);
    QCOMPARE(run.units[1].word, 1);
    QCOMPARE(run.units[2].ms, 300);
    QCOMPARE(run.units[2].misses, 1);
    // The result's time runs from the drill's start, the stored one from the first key.
    const RomajiResult result = drill.result();
    QCOMPARE(result.ms, 900);
    QCOMPARE(run.ms, 800);
    QCOMPARE(result.kana, 3);
    QCOMPARE(result.keys, 5);
    QCOMPARE(result.weakest.value(0), QStringLiteral("し"));
}

void TestRomajiDrill::entriesTheInputCannotType()
{
    // ゐ has no key, a latin letter no kana: left out and counted. A drill of none is over at once.
    RomajiDrill drill(ShippedKanaLayout(), WordsOf({ "ゐど", "いど", "ＡＢＣ" }), QStringLiteral("t"), 0);
    QCOMPARE(drill.wordCount(), 1);
    QCOMPARE(drill.leftOut(), 2);
    QCOMPARE(drill.word().reading, QStringLiteral("いど"));
    QCOMPARE(pressDrill(drill, u"いと゛"), QStringLiteral("RRR"));
    QVERIFY(drill.finished());

    RomajiDrill none(ShippedKanaLayout(), WordsOf({ "ゑ" }), QStringLiteral("t"), 0);
    QVERIFY(none.finished());
    QCOMPARE(none.leftOut(), 1);
    QCOMPARE(none.word().reading, QString());
    QCOMPARE(pressDrill(none, u"え"), QStringLiteral("N"));
    QCOMPARE(none.nextKanaKey(), std::nullopt);
}

void TestRomajiDrill::keysOfTheOtherInput()
{
    // A key the other input judges is no key of the drill: neither right nor a miss.
    RomajiDrill kana(ShippedKanaLayout(), WordsOf({ "か" }), QStringLiteral("t"), 0);
    QCOMPARE(kana.press('t', 100), KeyResult::Neutral);
    QCOMPARE(kana.entry().typed(), QString());
    RomajiDrill romaji(ShippedKanaTable(), WordsOf({ "か" }), RomajiStyle::Hepburn, QStringLiteral("t"), 0);
    QCOMPARE(romaji.press(*ShippedKanaLayout().pressFor(u'か'), 100), KeyResult::Neutral);
    QCOMPARE(romaji.nextKey(), 'k');
    QCOMPARE(romaji.nextKanaKey(), std::nullopt);
    QCOMPARE(romaji.input(), KanaInput::Romaji);
    QCOMPARE(typeDrill(romaji, QStringLiteral("ka")), QStringLiteral("RR"));
    QCOMPARE(kana.press(*ShippedKanaLayout().pressFor(u'か'), 200), KeyResult::Right);
    for (const RomajiDrill* drill : { &kana, &romaji }) {
        const WordRun run = drill->run(QStringLiteral("id"), QDateTime());
        QCOMPARE(run.keys, run.units.size() == 1 ? int(run.units[0].typed.size()) : -1);
        QCOMPARE(run.misses, 0);
    }
}

void TestRomajiDrill::kanaDrillStoredAndKept()
{
    // A kana-input drill with marks, voiced kana and the long-vowel key, as the store and the side
    // file take it: its input and the kana keys of each unit kept, the day's kana under kana input.
    RomajiDrill drill(ShippedKanaLayout(), WordsOf({ "「がっこう」、", "パン。ー" }), QStringLiteral("t"), 0);
    QCOMPARE(pressDrill(drill, u"「か゛っこう」、は゜ん。ー"), QStringLiteral("RRRRRRRRRRRRR"));
    QVERIFY(drill.finished());
    const WordRun run = drill.run(NewRunId(), QDateTime(QDate(2024, 5, 6), QTime(9, 0)));

    ParsedRuns kept;
    QVERIFY(ParsePendingRuns(PendingRunsJson(PendingRuns { {}, { run } }), kept).ok());
    QCOMPARE(kept.refused, 0);
    QCOMPARE(kept.pending.wordRuns.size(), 1);
    QCOMPARE(kept.pending.wordRuns[0].input, KanaInput::Kana);
    QCOMPARE(typedUnits(kept.pending.wordRuns[0]), typedUnits(run));

    QVERIFY(LoadSqliteLibraries(StageBin).ok());
    QTemporaryDir dir;
    QVERIFY(Open(CopyShippedDb(dir)));
    QVERIFY(StoreRuns(PendingRuns { {}, { run } }).ok());
    QCOMPARE(Query(QStringLiteral("select input from t_wordrun")), (QStringList { "input", "kana" }));
    QCOMPARE(
        Query(QStringLiteral("select group_concat(typed, ' ') from (select typed from t_kana order by word, pos)")),
        (QStringList { "group_concat(typed, ' ')", "「 か゛ っ こ う 」 、 は゜ ん 。 ー" }));
    QCOMPARE(Query(QStringLiteral("select distinct input from t_day_kana")), (QStringList { "input", "kana" }));
    ClosePracticeDb();
}

// The result as the learner reads it: the time, the speeds (keys per minute of the right keys, the
// keys judged less the misses) and the accuracy, then the kana missed.
void TestRomajiDrill::resultText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("kana");
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("misses");
    QTest::addColumn<QStringList>("weakest");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a minute") << qint64(60000) << 120 << 250 << 5 << QStringList()
                              << QStringLiteral(
                                     "60.0秒　120かな/分　245キー/分　正確さ 98.0%\nミスしたかなはありません。");
    QTest::newRow("half a minute") << qint64(30000) << 45 << 70 << 0 << QStringList()
                                   << QStringLiteral(
                                          "30.0秒　90かな/分　140キー/分　正確さ 100.0%\nミスしたかなはありません。");
    QTest::newRow("rounded speeds, weakest kana")
        << qint64(12345) << 31 << 47 << 7 << QStringList { QStringLiteral("し"), QStringLiteral("っ") }
        << QStringLiteral("12.3秒　151かな/分　194キー/分　正確さ 85.1%\n苦手なかな: し、っ");
    QTest::newRow("no key") << qint64(0) << 0 << 0 << 0 << QStringList()
                            << QStringLiteral("0.0秒　0かな/分　0キー/分　正確さ 100.0%\nミスしたかなはありません。");
}

void TestRomajiDrill::resultText()
{
    QFETCH(qint64, ms);
    QFETCH(int, kana);
    QFETCH(int, keys);
    QFETCH(int, misses);
    QFETCH(QStringList, weakest);
    QFETCH(QString, expected);
    QCOMPARE(RomajiResultText(RomajiResult { ms, kana, keys, misses, weakest }), expected);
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
    RomajiDrill drill(ShippedKanaTable(), WordsOf(readings), RomajiStyle::Hepburn, QStringLiteral("t"), 0);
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
    RomajiDrill drill(ShippedKanaTable(), WordsOf({ "ほん" }), RomajiStyle::Hepburn, QStringLiteral("t"), 0);
    drill.append(WordsOf({ "いぬ" }));
    QCOMPARE(drill.wordCount(), 2);
    QCOMPARE(typeDrill(drill, QStringLiteral("honinu")), QStringLiteral("RRRRRR"));
    QVERIFY(drill.finished());
    QCOMPARE(drill.run(QStringLiteral("id"), QDateTime()).words, 2);
}

QTEST_GUILESS_MAIN(TestRomajiDrill)
#include "tst_romajidrill.moc"
