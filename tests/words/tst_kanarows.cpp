// The row drills of kana input: each row's kana on its keys, the random strings, the words within the
// rows learnt so far.
#include "kanarows.h"
#include "layoutfixture.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace keyflow;

// The first tests check the four rows against the shipped layout and the random strings made from
// them. The later ones check which words fit the rows learnt so far, then the whole drill, which
// puts the strings before the words. Random sources have fixed seeds, so a failure repeats on the
// next run.
class TestKanaRows : public QObject {
    Q_OBJECT

private slots:
    // Every kana of a row's drill is a key of that row typed without Shift, and the four drills
    // together hold every key but ゛ and ゜.
    void rowsAreTheKeyboardsRows()
    {
        const KanaLayout& layout = ShippedKanaLayout();
        QCOMPARE(KanaRows()[0].name, QStringLiteral("ホーム段"));
        QCOMPARE(KanaRows()[3].name, QStringLiteral("数字段"));
        QSet<int> drilled;
        for (int row = 0; row < KanaRowCount; ++row) {
            for (const QChar kana : KanaRows()[std::size_t(row)].kana) {
                const std::optional<KanaKeyPress> press = layout.pressFor(kana);
                QVERIFY2(press && !press->shift, qPrintable(QString(kana)));
                // Goes from kana to press to key and back to a row number, so a kana listed under
                // the wrong row fails here.
                QCOMPARE(KanaRowOf(*layout.keyAt(press->code)), row);
                drilled.insert(press->code);
            }
        }
        // The shipped layout has 48 keys, and leaving out the two marks gives 46. The set holds
        // codes, so a key drilled twice would count once and leave the total short.
        QCOMPARE(drilled.size(), 46);
        QVERIFY(!drilled.contains(layout.voicedMark().code) && !drilled.contains(layout.semiVoicedMark().code));
        // ゛ is not drilled but still belongs to row 1, which is why ぎり has to wait for the second
        // row.
        QCOMPARE(KanaRowOf(*layout.keyAt(layout.voicedMark().code)), 1);
        // A key outside the four rows, such as the space bar, gives -1.
        QCOMPARE(KanaRowOf(KanaLayoutKey { QStringLiteral("SPCE"), 65, QStringLiteral(" "), u' ', QChar() }), -1);
    }

    void randomStrings()
    {
        QRandomGenerator random(7);
        for (const KanaRow& row : KanaRows()) {
            const QList<Word> strings = RandomRowStrings(row, random);
            QCOMPARE(strings.size(), RowStringCount);
            QSet<QString> seen;
            for (const Word& word : strings) {
                QCOMPARE(word.surface, word.reading);
                QVERIFY2(word.reading.size() >= 3 && word.reading.size() <= 5, qPrintable(word.reading));
                // ー lengthens the sound before it, so a string cannot open with it.
                QVERIFY(!word.reading.startsWith(u'ー'));
                for (const QChar kana : word.reading)
                    QVERIFY2(row.kana.contains(kana), qPrintable(word.reading));
                seen.insert(word.reading);
            }
            QCOMPARE(seen.size(), RowStringCount);
        }
        // A row of one kana has few strings: as many as there are, and no hang.
        QCOMPARE(RandomRowStrings(KanaRow { QStringLiteral("一"), QStringLiteral("ち") }, random).size(), 3);
    }

    void wordsWithinRows_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<int>("firstRows"); // the fewest rows learnt that take the word; 0 for never
        QTest::newRow("home row") << QStringLiteral("きく") << 1;
        QTest::newRow("katakana, home row") << QStringLiteral("ノリ") << 1;
        QTest::newRow("top row") << QStringLiteral("かし") << 2;
        QTest::newRow("゛ is on the top row") << QStringLiteral("ぎり") << 2;
        // し is on the home row and ゜ on the top row, so it is ひ, the key under ぴ, that needs the
        // third row.
        QTest::newRow("゜ is on the top row") << QStringLiteral("ぴし") << 3;
        QTest::newRow("small tsu on the bottom row") << QStringLiteral("きって") << 3;
        QTest::newRow("ー on the digits' row") << QStringLiteral("けーき") << 4;
        // ゃ is Shift on the や key, so it comes with that key's row.
        QTest::newRow("small ya on the digits' row") << QStringLiteral("しゃ") << 4;
        QTest::newRow("no key") << QStringLiteral("ゐる") << 0;
    }
    void wordsWithinRows()
    {
        QFETCH(QString, reading);
        QFETCH(int, firstRows);
        // The surface x has no kana key, so the word can be taken only on the strength of its
        // reading.
        const QList<Word> words { Word { QStringLiteral("x"), reading } };
        // Rows add up: けーき gives 0 words for 1, 2 and 3 rows and 1 word for 4.
        for (int rows = 1; rows <= KanaRowCount; ++rows)
            QCOMPARE(
                WordsWithinRows(words, ShippedKanaLayout(), rows).size(), firstRows > 0 && rows >= firstRows ? 1 : 0);
    }

    void rowDrill()
    {
        QList<Word> pool;
        // In this order the words need 1, 1, 1, 2, 2 and 4 rows, which gives the counts expected
        // below.
        for (const char16_t* reading : { u"きく", u"はし", u"くま", u"かし", u"ぎり", u"けーき" })
            pool.append(Word { QString::fromUtf16(reading), QString::fromUtf16(reading) });
        QRandomGenerator random(11);
        // RowDrill() takes a row's index, while WordsWithinRows() takes a number of rows, so index
        // 0 draws on words of one row.
        const QList<Word> home = RowDrill(0, pool, ShippedKanaLayout(), random);
        QCOMPARE(home.size(), RowStringCount + 3);
        QSet<QString> words;
        // The words follow the random strings. They are compared as a set, so their order is left
        // open.
        for (const Word& word : home.mid(RowStringCount))
            words.insert(word.reading);
        QCOMPARE(words, (QSet<QString> { QStringLiteral("きく"), QStringLiteral("はし"), QStringLiteral("くま") }));
        // The three home row words plus かし and ぎり; けーき joins only at index 3.
        QCOMPARE(RowDrill(1, pool, ShippedKanaLayout(), random).size(), RowStringCount + 5);
        QCOMPARE(RowDrill(3, pool, ShippedKanaLayout(), random).size(), RowStringCount + 6);
        // An index past the last row gives an empty drill.
        QVERIFY(RowDrill(4, pool, ShippedKanaLayout(), random).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKanaRows)
#include "tst_kanarows.moc"
