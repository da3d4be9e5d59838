// The check of a drill's units read back from a file: every drill the judges finish passes it, in
// either input, and units no judge would have taken are refused, with the rules of ん and っ.
#include "kanafixture.h"
#include "layoutfixture.h"
#include "romajidrill.h"
#include "unitscheck.h"

#include <QTest>

using namespace keyflow;

namespace {

// A drill's units written as its words, each "kana=typed kana=typed".
WordRun RunOf(KanaInput input, DrillKind kind, const QStringList& words)
{
    // "か=ka ん=n" as the first word gives two strokes of word 0: か typed ka at position 0 and ん
    // typed n at position 1.
    WordRun run;
    run.input = input;
    run.kind = kind;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QStringList units = words[w].split(u' ');
        // The -1 goes to the first unit of the whole run, not of each word; the others get 100.
        for (qsizetype p = 0; p < units.size(); ++p)
            run.units.append(KanaStroke { int(w), int(p), units[p].section(u'=', 0, 0), units[p].section(u'=', 1), 0,
                run.units.isEmpty() ? -1 : 100 });
    }
    // The totals are taken from the units themselves, so they always agree with them. Keys and
    // misses are not filled in.
    run.words = int(words.size());
    run.kana = int(run.units.size());
    return run;
}

} // namespace

// Types drills key by key through RomajiDrill and hands the run it keeps to CheckKanaUnits or
// CheckRomajiUnits. The kana column picks the kind of drill and the check together, and they must
// match. The last pair of slots leaves out the drill and builds runs with RunOf, which can also
// hold units that no drill would keep.
class TestUnitsCheck : public QObject {
    Q_OBJECT
private slots:
    // Drills typed through the judges, with the spellings a learner may choose and wrong keys among
    // them: what they keep passes, and their keys add up to their units' letters and their misses.
    void drillsAsTypedPass_data()
    {
        QTest::addColumn<bool>("kana");
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("keys");
        QTest::newRow("each unit's own spellings")
            << false << QStringList { "しゃしん", "きっぷ" } << QStringLiteral("shashinkippu");
        QTest::newRow("combined units as their parts, っ on its own")
            << false << QStringList { "しゃ", "きっぷ" } << QStringLiteral("silyakixtupu");
        QTest::newRow("っ as t before ch") << false << QStringList { "まっちゃ" } << QStringLiteral("matcha");
        // げんいん is typed ge-nn-i-nn. With a single n before the i, the keys would read as に.
        QTest::newRow("ん as n before a consonant and nn before a vowel and at the end")
            << false << QStringList { "かんじ", "げんいん" } << QStringLiteral("kanjigenninn");
        // The keys divide as ka-n-ne-ko. The second n has to count for ね and not for ん, since e
        // alone does not spell ね.
        QTest::newRow("a final ん and a next word of n")
            << false << QStringList { "かん", "ねこ" } << QStringLiteral("kanneko");
        // Here the second n belongs to ん: ka-nn-i-nu. Compare the row above, where the same two
        // letters are shared by two kana.
        QTest::newRow("a final ん made nn by the next key")
            << false << QStringList { "かん", "いぬ" } << QStringLiteral("kanninu");
        QTest::newRow("marks, digits and wrong keys")
            << false << QStringList { "はい、そう", "1ばん" } << QStringLiteral("hqai,soxu1bqann");
        QTest::newRow("kana keys, voiced ones two")
            << true << QStringList { "がっこう", "ぱん" } << QStringLiteral("か゛っこうは゜ん");
        // The keys are named in hiragana though the readings are katakana. ⇧や types the small ャ,
        // へ゛ types ベ, and the へ after it is the wrong key.
        QTest::newRow("kana keys with Shift and wrong keys")
            << true << QStringList { "キャベツ", "コーヒー" } << QStringLiteral("き⇧やへ゛へつこーひー");
    }

    void drillsAsTypedPass()
    {
        QFETCH(bool, kana);
        QFETCH(QStringList, readings);
        QFETCH(QString, keys);
        std::unique_ptr<RomajiDrill> drill;
        if (kana) {
            drill = std::make_unique<RomajiDrill>(ShippedKanaLayout(), WordsOf(readings), QStringLiteral("t"), 0);
            qint64 ms = 100;
            // The time is raised before each press, so the first key falls at 200 and no two keys
            // share a time.
            for (const KanaKeyPress& press : PressesOf(ShippedKanaLayout(), keys))
                drill->press(press, ms += 100);
        } else {
            drill = std::make_unique<RomajiDrill>(
                ShippedKanaTable(), WordsOf(readings), RomajiStyle::Hepburn, QStringLiteral("t"), 0);
            qint64 ms = 100;
            for (const QChar key : keys)
                drill->press(key.toLatin1(), ms += 100);
        }
        // A drill still waiting for a key would keep fewer units than the row means to check.
        QVERIFY(drill->finished());
        const WordRun run = drill->run(QStringLiteral("id"), QDateTime());
        // A row with a q among its keys must count a miss, so the sum below is also tested with
        // misses above zero.
        QVERIFY(run.misses > 0 || !keys.contains(u'q'));
        const Outcome checked
            = kana ? CheckKanaUnits(ShippedKanaLayout(), run) : CheckRomajiUnits(ShippedKanaTable(), run);
        QVERIFY2(checked.ok(), qPrintable(checked.errorText));
        int letters = 0;
        for (const KanaStroke& unit : run.units)
            letters += int(unit.typed.size());
        // Every key is either a letter of a unit or a miss. In hqai,soxu1bqann the units take 12
        // letters and q, x and q are misses: 12 + 3 = 15 keys.
        QCOMPARE(letters + run.misses, run.keys);
    }

    // A timed test ends where its time is up, in the middle of a word or of a unit: what it keeps
    // passes, and its keys hold at least its units' letters and its misses.
    void testsCutShortPass_data()
    {
        QTest::addColumn<bool>("kana");
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<QString>("keys");
        // Time ends while ん could still be given a second n.
        QTest::newRow("after a single n") << false << QStringList { "かんじ" } << QStringLiteral("kan");
        // The second key of ぷ's doubling never comes: っ has its p, but ぷ itself has not begun.
        QTest::newRow("after a doubled letter") << false << QStringList { "きっぷ" } << QStringLiteral("kip");
        QTest::newRow("in a unit, after a miss") << false << QStringList { "きし", "あ" } << QStringLiteral("kiqs");
        QTest::newRow("after a word's final n") << false << QStringList { "かん", "ねこ" } << QStringLiteral("kan");
        QTest::newRow("between a kana's key and its mark")
            << true << QStringList { "がっこう" } << QStringLiteral("か゛っこ");
    }

    void testsCutShortPass()
    {
        QFETCH(bool, kana);
        QFETCH(QStringList, readings);
        QFETCH(QString, keys);
        std::unique_ptr<RomajiDrill> drill;
        // Declared outside the branches, unlike in drillsAsTypedPass(), because cutShort() below
        // needs the time of the last key.
        qint64 ms = 100;
        if (kana) {
            drill = std::make_unique<RomajiDrill>(ShippedKanaLayout(), WordsOf(readings), QStringLiteral("t"), 0);
            for (const KanaKeyPress& press : PressesOf(ShippedKanaLayout(), keys))
                drill->press(press, ms += 100);
        } else {
            drill = std::make_unique<RomajiDrill>(
                ShippedKanaTable(), WordsOf(readings), RomajiStyle::Hepburn, QStringLiteral("t"), 0);
            for (const QChar key : keys)
                drill->press(key.toLatin1(), ms += 100);
        }
        // The keys of a row must stop before the drill's end, or there would be nothing to cut
        // short.
        QVERIFY(!drill->finished());
        drill->cutShort(ms + 100);
        WordRun run = drill->run(QStringLiteral("id"), QDateTime());
        // Set by hand before the check, because a run that ends on a lone n or a doubled letter
        // passes only as a test, as the rows of unitsJudged_data() show.
        run.kind = DrillKind::Test;
        const Outcome checked
            = kana ? CheckKanaUnits(ShippedKanaLayout(), run) : CheckRomajiUnits(ShippedKanaTable(), run);
        QVERIFY2(checked.ok(), qPrintable(checked.errorText));
        int letters = 0;
        int misses = 0;
        for (const KanaStroke& unit : run.units) {
            letters += int(unit.typed.size());
            misses += unit.misses;
        }
        QVERIFY(misses <= run.misses);
        // Keys of a unit that was begun and not completed may be in no unit, so this is a bound
        // and not a sum. For kiqs, with き alone kept, 2 letters and 1 miss make 3, under the 4
        // keys.
        QVERIFY(letters + run.misses <= run.keys);
    }

    // Units written by hand: what a judge takes passes, what none would is refused, naming the unit.
    void unitsJudged_data()
    {
        QTest::addColumn<bool>("kana");
        QTest::addColumn<bool>("test");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("refusedUnit"); // from 1; 0 when every unit passes
        QTest::newRow("a spelling of another kana") << false << false << QStringList { "し=ka" } << 1;
        QTest::newRow("kana keys in a romaji drill") << false << false << QStringList { "か=か" } << 1;
        QTest::newRow("a unit the table lacks") << false << false << QStringList { "漢=kan" } << 1;
        QTest::newRow("ん as n before a consonant") << false << false << QStringList { "か=ka ん=n じ=ji" } << 0;
        // n and i together would spell に, so a single n cannot stand for ん here.
        QTest::newRow("ん as n before a vowel") << false << false << QStringList { "げ=ge ん=n い=i" } << 2;
        QTest::newRow("ん as n before y") << false << false << QStringList { "こ=ko ん=n や=ya" } << 2;
        // Passes although い is a vowel: the rule looks at the next unit of the same word, and here
        // the word ends.
        QTest::newRow("ん as n at the end of a word another follows")
            << false << false << QStringList { "か=ka ん=n", "い=i" } << 0;
        // The same units as in the next row; only the test flag differs. At the end of a whole
        // drill ん needs its second n.
        QTest::newRow("ん as n at the drill's end") << false << false << QStringList { "ほ=ho ん=n" } << 2;
        QTest::newRow("ん as n where a test's time ended") << false << true << QStringList { "ほ=ho ん=n" } << 0;
        QTest::newRow("っ doubling the next letter") << false << false << QStringList { "き=ki っ=p ぷ=pu" } << 0;
        QTest::newRow("っ doubling another letter") << false << false << QStringList { "き=ki っ=t ぷ=pu" } << 2;
        // The letters match, but nn is the spelling of ん, so n is never a doubled letter for っ.
        QTest::newRow("っ doubling n") << false << false << QStringList { "っ=n な=na" } << 1;
        // The one case where the letters differ: t stands before ch.
        QTest::newRow("っ as t before ch") << false << false << QStringList { "ま=ma っ=t ち=chi" } << 0;
        // The next word does begin with k, but the unit that っ doubles must be in its own word.
        QTest::newRow("っ doubled at the end of a word") << false << false << QStringList { "あ=a っ=k", "か=ka" } << 2;
        QTest::newRow("っ doubled where a test's time ended") << false << true << QStringList { "き=ki っ=k" } << 0;
        QTest::newRow("a voiced kana on its keys") << true << false << QStringList { "が=か゛ っ=っ" } << 0;
        QTest::newRow("a voiced kana without its mark") << true << false << QStringList { "が=か" } << 1;
        // A small kana is kept as itself, as っ=っ in the row for が shows, so や is a different key
        // from ゃ.
        QTest::newRow("a small kana without Shift") << true << false << QStringList { "し=し ゃ=や" } << 2;
        QTest::newRow("romaji in a kana drill") << true << false << QStringList { "か=ka" } << 1;
    }

    void unitsJudged()
    {
        QFETCH(bool, kana);
        QFETCH(bool, test);
        QFETCH(QStringList, words);
        QFETCH(int, refusedUnit);
        const WordRun run
            = RunOf(kana ? KanaInput::Kana : KanaInput::Romaji, test ? DrillKind::Test : DrillKind::Words, words);
        const Outcome checked
            = kana ? CheckKanaUnits(ShippedKanaLayout(), run) : CheckRomajiUnits(ShippedKanaTable(), run);
        QCOMPARE(checked.ok(), refusedUnit == 0);
        if (refusedUnit > 0) {
            QCOMPARE(checked.fault, Fault::NotADatabase);
            // The message must start with the number: a search anywhere in it would also find unit
            // 2 in "12 番目".
            QVERIFY2(checked.errorText.startsWith(QStringLiteral("%1 番目のかな").arg(refusedUnit)),
                qPrintable(checked.errorText));
        }
    }
};

QTEST_GUILESS_MAIN(TestUnitsCheck)
#include "tst_unitscheck.moc"
