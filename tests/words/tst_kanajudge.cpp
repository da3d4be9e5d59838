// The kana-input judge: every key by its position, Shift, ゛ and ゜, katakana readings, the guide
// and what a finished word records.
#include "kanajudge.h"
#include "layoutfixture.h"

#include <QTest>

using namespace keyflow;

namespace {

// Presses the keys 100 ms apart from `firstMs`; one letter per key: R right, W wrong, N neutral.
QString PressKeys(KanaJudge& judge, const std::vector<KanaKeyPress>& keys, qint64 firstMs = 100)
{
    // The result has one letter per press in press order, so a whole sequence can be compared with
    // a single string such as "RWR". Any result that is neither Right nor Wrong becomes N.
    QString verdicts;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The i-th key lands at firstMs + 100 * i: three keys from 200 come at 200, 300 and 400.
        // The record tests rely on this spacing for their expected times.
        const KeyResult verdict = judge.press(keys[i], firstMs + 100 * qint64(i));
        verdicts += verdict == KeyResult::Right ? u'R' : verdict == KeyResult::Wrong ? u'W' : u'N';
    }
    return verdicts;
}

// Spells the presses as kana on the shipped layout. A ⇧ adds Shift to the key after it and is no
// press itself, so "きや⇧や" gives three verdicts. A kana that exists only with Shift, such as を,
// needs no ⇧.
QString Press(KanaJudge& judge, QStringView keys, qint64 firstMs = 100)
{
    return PressKeys(judge, PressesOf(ShippedKanaLayout(), keys), firstMs);
}

} // namespace

class TestKanaJudge : public QObject {
    Q_OBJECT

private slots:
    // Each key of a Japanese keyboard by its X key code, with and without Shift, written out here
    // apart from the layout's table so that a wrong row there is caught too.
    void everyKey_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("kana");
        QTest::addColumn<QString>("shifted");
        // The i-th character of a row belongs to code first + i, so 12 gives あ, and ぁ with Shift.
        // Both strings of a row must have the same length, because one index reads both.
        const struct {
            int first;
            const char16_t* kana;
            const char16_t* shifted; // '.' where Shift types the same kana
        } rows[] = {
            { 10, u"ぬふあうえおやゆよわほへ", u"..ぁぅぇぉゃゅょを.." },
            { 24, u"たていすかんなにらせ゛゜", u"..ぃ........「" },
            { 38, u"ちとしはきくまのりれけ", u"..........." },
            { 52, u"つさそひこみもねるめ", u"っ......、。・" },
        };
        for (const auto& row : rows) {
            const QString kana = QString::fromUtf16(row.kana);
            const QString shifted = QString::fromUtf16(row.shifted);
            for (qsizetype i = 0; i < kana.size(); ++i)
                QTest::addRow("%d %s", int(row.first + i), qPrintable(kana.mid(i, 1)))
                    << int(row.first + i) << kana.mid(i, 1) << (shifted.at(i) == u'.' ? QString() : shifted.mid(i, 1));
        }
        // These three codes lie outside the runs above. An empty third column means Shift has no
        // kana of its own there, and everyKey() then skips its Shift checks.
        QTest::newRow("51 む") << 51 << QStringLiteral("む") << QStringLiteral("」");
        QTest::newRow("97 ろ") << 97 << QStringLiteral("ろ") << QString();
        QTest::newRow("132 ー") << 132 << QStringLiteral("ー") << QString();
    }
    void everyKey()
    {
        QFETCH(int, code);
        QFETCH(QString, kana);
        QFETCH(QString, shifted);
        const KanaLayout& layout = ShippedKanaLayout();
        KanaJudge plain(layout, kana);
        QCOMPARE(plain.guide(), kana);
        QCOMPARE(plain.nextKey(), (KanaKeyPress { code, false }));
        // A miss leaves the judge where it was, so `plain` can take this wrong press and still be
        // finished further down.
        if (!shifted.isEmpty()) {
            // Shift types the other kana: a miss.
            QCOMPARE(PressKeys(plain, { { code, true } }), QStringLiteral("W"));
            KanaJudge withShift(layout, shifted);
            QCOMPARE(withShift.nextKey(), (KanaKeyPress { code, true }));
            QCOMPARE(PressKeys(withShift, { { code, false }, { code, true } }), QStringLiteral("WR"));
            QVERIFY(withShift.done());
        }
        // The wrong key is 10, or 11 when 10 is itself the key under test; otherwise the first
        // press would be right.
        QCOMPARE(PressKeys(plain, { { code == 10 ? 11 : 10, false }, { code, false } }), QStringLiteral("WR"));
        QVERIFY(plain.done());
        QCOMPARE(plain.typed(), kana);
        // The rows above hold 12 + 12 + 11 + 10 + 3 = 48 keys. The count catches a key in the
        // layout that has no row here.
        QCOMPARE(int(ShippedKanaLayout().keys().size()), 48);
    }

    void judging_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("verdicts");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("guide");
        const auto row = [](const char* name, const char16_t* reading, const char16_t* keys, const char* verdicts,
                             const char16_t* typed, const char16_t* guide) {
            QTest::newRow(name) << QString::fromUtf16(reading) << QString::fromUtf16(keys)
                                << QString::fromLatin1(verdicts) << QString::fromUtf16(typed)
                                << QString::fromUtf16(guide);
        };
        row("plain word", u"きもの", u"きもの", "RRR", u"きもの", u"");
        row("voiced: base then ゛", u"がっこう", u"か゛っこう", "RRRRR", u"か゛っこう", u"");
        row("semi-voiced: base then ゜", u"ぱん", u"は゜ん", "RRR", u"は゜ん", u"");
        row("vu", u"ゔ", u"う゛", "RR", u"う゛", u"");
        // が is judged as two presses, so after か the guide starts with the mark still owed, not
        // with the next kana.
        row("mid-word guide", u"がき", u"か", "R", u"か", u"゛き");
        row("katakana typed as hiragana", u"ラーメン", u"らーめん", "RRRR", u"らーめん", u"");
        row("katakana voiced", u"ギター", u"き゛たー", "RRRR", u"き゛たー", u"");
        // か is already complete here and き is expected, so the mark is a miss. Missed keys stay
        // out of the typed text.
        row("wrong ゛ after a plain kana", u"かき", u"か゛き", "RWR", u"かき", u"");
        row("゛ before its base", u"ご", u"゛こ゛", "WRR", u"こ゛", u"");
        row("゜ for ゛", u"ば", u"は゜゛", "RWR", u"は゛", u"");
        row("゛ for ゜", u"ぴ", u"ひ゛゜", "RWR", u"ひ゜", u"");
        row("plain kana for a voiced one's mark", u"だ", u"たた゛", "RWR", u"た゛", u"");
        row("small kana without Shift", u"きゃ", u"きや⇧や", "RWR", u"きゃ", u"");
        row("full kana with Shift", u"あい", u"⇧あ⇧い", "WW", u"", u"あい");
        // Shift counts only on keys where it types a different kana; compare the row above, where
        // it turns あ into ぁ.
        row("Shift where it types the same kana", u"かさ", u"⇧か⇧さ", "RR", u"かさ", u"");
        row("wo needs Shift", u"を", u"わを", "WR", u"を", u"");
        row("punctuation with Shift", u"、。・「」", u"ね、。・「」", "WRRRRR", u"、。・「」", u"");
        row("the ¥ key and the ろ key", u"ろー", u"ろー", "RR", u"ろー", u"");
        // Once the word is done, a further press is neutral and changes neither the typed text nor
        // the guide.
        row("a key after the word", u"て", u"てて", "RN", u"て", u"");
        row("half-width katakana", u"ﾊﾟﾝ", u"は゜ん", "RRR", u"は゜ん", u"");
        // One kana the layout can't type drops the whole reading: ど could be typed, yet the guide
        // is empty, the word counts as done and the press is neutral.
        row("untypable reading", u"ゐど", u"い", "N", u"", u"");
    }
    void judging()
    {
        QFETCH(QString, reading);
        QFETCH(QString, keys);
        QFETCH(QString, verdicts);
        QFETCH(QString, typed);
        QFETCH(QString, guide);
        KanaJudge judge(ShippedKanaLayout(), reading);
        QCOMPARE(Press(judge, keys), verdicts);
        QCOMPARE(judge.typed(), typed);
        QCOMPARE(judge.guide(), guide);
        QCOMPARE(judge.done(), guide.isEmpty());
        if (!judge.done()) {
            const std::optional<KanaKeyPress> next = judge.nextKey();
            QVERIFY(next);
            // The next key and the guide must agree: the kana that key types, Shift included, is
            // the guide's first character.
            QCOMPARE(ShippedKanaLayout().kanaOf(*next), guide[0]);
        } else {
            QVERIFY(!judge.nextKey());
        }
    }

    // A voiced kana is one unit of two keys; its misses are those made while either was expected.
    void unitsAndRecords()
    {
        // The 40 is the time of the key before this word, from which the first unit is timed.
        KanaJudge judge(ShippedKanaLayout(), u"ガッコ", WordStart { false, 40, false });
        QCOMPARE(judge.units(), QStringList({ QStringLiteral("が"), QStringLiteral("っ"), QStringLiteral("こ") }));
        QCOMPARE(judge.unitCount(), 3);
        QCOMPARE(Press(judge, u"か", 100), QStringLiteral("R"));
        // か is right, but が still lacks its mark, so the unit is neither counted nor recorded yet.
        QCOMPARE(judge.completedUnits(), 0);
        QVERIFY(judge.records().isEmpty());
        // き misses at 200 and ゛ completes the unit at 300. The miss falls between the unit's two
        // keys and still belongs to が.
        QCOMPARE(Press(judge, u"き゛", 200), QStringLiteral("WR"));
        QCOMPARE(judge.completedUnits(), 1);
        QCOMPARE(Press(judge, u"つ⇧つ", 400), QStringLiteral("WR"));
        QCOMPARE(Press(judge, u"こ", 700), QStringLiteral("R"));
        QVERIFY(judge.done());
        QCOMPARE(judge.completedUnits(), 3);
        const QList<KanaStroke> records = judge.records();
        QCOMPARE(records.size(), 3);
        QCOMPARE(records[0].kana, QStringLiteral("が"));
        QCOMPARE(records[0].typed, QStringLiteral("か゛"));
        QCOMPARE(records[0].misses, 1);
        // A unit's time runs from the last key of the unit before it to its own last key, with
        // time lost to misses included: 300 - 40 = 260.
        QCOMPARE(records[0].ms, 300 - 40);
        QCOMPARE(records[1].typed, QStringLiteral("っ"));
        QCOMPARE(records[1].misses, 1);
        QCOMPARE(records[1].ms, 500 - 300);
        QCOMPARE(records[2].typed, QStringLiteral("こ"));
        QCOMPARE(records[2].misses, 0);
        QCOMPARE(records[2].ms, 700 - 500);
        QCOMPARE(judge.nextStart().previousKeyMs, 700);
        QVERIFY(!judge.nextStart().firstInDrill);
    }

    // The drill's first unit has no time; the next word's first unit is timed from this one's last key.
    void startsChain()
    {
        KanaJudge first(ShippedKanaLayout(), u"て");
        QCOMPARE(Press(first, u"て", 100), QStringLiteral("R"));
        QCOMPARE(first.records().value(0).ms, -1);
        // A word that can't be typed is done at once without units, and hands on the start it was
        // given. The next word is therefore still timed from て at 100: 350 - 100 = 250.
        KanaJudge skipped(ShippedKanaLayout(), u"ゑ", first.nextStart());
        QVERIFY(skipped.done());
        QCOMPARE(skipped.unitCount(), 0);
        QVERIFY(skipped.records().isEmpty());
        KanaJudge second(ShippedKanaLayout(), u"に", skipped.nextStart());
        QCOMPARE(Press(second, u"に", 350), QStringLiteral("R"));
        QCOMPARE(second.records().value(0).ms, 250);
        // With no earlier key in the drill, a skipped word leaves the flag set, so the word after
        // it still counts as the first.
        QVERIFY(KanaJudge(ShippedKanaLayout(), u"ゑ").nextStart().firstInDrill);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestKanaJudge)
#include "tst_kanajudge.moc"
