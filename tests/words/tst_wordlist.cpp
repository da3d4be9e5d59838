// Tests of the word lists and of drawing a drill from them.
#include "drilldraw.h"
#include "kanafixture.h"
#include "layoutfixture.h"
#include "wordlist.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;

namespace {
// Keeps order and duplicates, so callers that need distinct words put the result into a QSet and
// compare sizes.
QStringList readingsOf(const QList<Word>& words)
{
    QStringList readings;
    for (const Word& word : words)
        readings << word.reading;
    return readings;
}

// Thirty-one words, six of them with ぬ.
QList<Word> fixtureWords()
{
    QList<Word> words;
    const QStringList readings
        = QStringLiteral("あお あか いえ いけ うえ うみ えき おか かお かさ きた くも けさ こえ "
                         "さけ しお すし せき そら たこ ちず つき てら とり いぬ ぬの きぬ ぬま たぬき")
              .split(u' ');
    // Surface and reading are the same here, as the draws are checked by reading alone. The
    // readings must stay distinct, because the tests count different words by them.
    for (const QString& reading : readings)
        words.append(Word { reading, reading });
    // The one word whose surface differs from its reading. Its surface has no ぬ, so it can count
    // as troubled only through its reading.
    words.append(Word { QStringLiteral("沼地"), QStringLiteral("ぬまち") });
    return words;
}
} // namespace

class TestWordList : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void readErrors();
    void drawDrill();
    void weaknessScore();
    void drawWeakest_data();
    void drawWeakest();
    void drawWeakestPrefersTheWorst();
};

void TestWordList::parse_data()
{
    // Raw bytes and not a QString, so that rows can hold a byte order mark, CR LF and invalid
    // UTF-8.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("surfaces");
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<int>("skipped");
    QTest::newRow("plain") << QByteArray("猫\tねこ\n犬\tいぬ\n") << QStringList { "猫", "犬" }
                           << QStringList { "ねこ", "いぬ" } << 0;
    // The reading is folded to hiragana while the surface keeps its katakana. The last line has no
    // newline and must still be read.
    QTest::newRow("katakana reading") << QByteArray("珈琲\tコーヒー\nパン\tパン") << QStringList { "珈琲", "パン" }
                                      << QStringList { "こーひー", "ぱん" } << 0;
    QTest::newRow("BOM, CR LF, comments, blank lines")
        << QByteArray("\xEF\xBB\xBF# 表記\tよみ\r\n\r\n猫\tねこ\r\n   \n#犬\tいぬ\n") << QStringList { "猫" }
        << QStringList { "ねこ" } << 0;
    // If the mark were left in place, it would become part of the first surface and the comparison
    // with 猫 would fail.
    QTest::newRow("BOM before a word") << QByteArray("\xEF\xBB\xBF猫\tねこ\n") << QStringList { "猫" }
                                       << QStringList { "ねこ" } << 0;
    QTest::newRow("spaces around the fields")
        << QByteArray(" 猫 \t ねこ\xE3\x80\x80\n") << QStringList { "猫" } << QStringList { "ねこ" } << 0;
    // The seven refused lines are, in order: no tab, a third field, an empty surface, an empty
    // reading, a reading in kanji, a reading with an emoji, and bytes that are not UTF-8. Latin
    // letters are fine in a surface, so the ABC line stays, and the words after a bad line are
    // still read.
    QTest::newRow("skipped lines") << QByteArray("猫\n"
                                                 "猫\tねこ\tcat\n"
                                                 "\tねこ\n"
                                                 "猫\t\n"
                                                 "漢字\t漢字\n"
                                                 "ABC\tえーびーしー\n"
                                                 "猫\tね😀\n"
                                                 "\xFF\xFE\tねこ\n"
                                                 "犬\tいぬ\n")
                                   << QStringList { "ABC", "犬" } << QStringList { "えーびーしー", "いぬ" } << 7;
    // A reading may hold what a sentence does: marks, digits, latin letters, spaces.
    QTest::newRow("sentence readings") << QByteArray("はい、ＯＫ！\tはい、ＯＫ！\n猫\tね こ\n")
                                       << QStringList { "はい、ＯＫ！", "猫" }
                                       << QStringList { "はい、ＯＫ！", "ね こ" } << 0;
}

void TestWordList::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, surfaces);
    QFETCH(QStringList, readings);
    QFETCH(int, skipped);
    WordListRead read;
    const Outcome parsed = ParseWordList(bytes, ShippedKanaTable(), QStringLiteral("list.tsv"), read);
    QStringList gotSurfaces;
    for (const Word& word : read.words)
        gotSurfaces << word.surface;
    QCOMPARE(gotSurfaces, surfaces);
    QCOMPARE(readingsOf(read.words), readings);
    QCOMPARE(read.skipped, skipped);
    // Skipped lines are counted but are no error: the outcome stays without text even in the row
    // that skips seven.
    QCOMPARE(parsed.errorText, QString());
}

void TestWordList::readErrors()
{
    QTemporaryDir dir;
    const KanaTable& table = ShippedKanaTable();
    const QString missing = dir.filePath(QStringLiteral("none.tsv"));
    WordListRead read;
    QCOMPARE(ReadWordList(missing, table, read).errorText, QStringLiteral("読み込めません: ") + missing);
    // A directory exists but cannot be read as a file; it must give the same message as a missing
    // path.
    QCOMPARE(ReadWordList(dir.path(), table, read).errorText, QStringLiteral("読み込めません: ") + dir.path());

    // The QFile is local, so it is closed and its bytes are flushed before the path is returned to
    // the caller that reads it. QVERIFY cannot be used in here, as it returns without a value; a
    // failed write ends the run through qFatal.
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    };
    const QString empty = write(QStringLiteral("empty.tsv"), QByteArray());
    QCOMPARE(ReadWordList(empty, table, read).errorText, QStringLiteral("単語がありません: ") + empty);
    QVERIFY(read.words.isEmpty());

    // Lines that are all skipped leave no word either, and say how many there were.
    const QString unusable = write(QStringLiteral("unusable.tsv"), QByteArray("# 単語\n漢字\t漢字\ncat\t『』\n"));
    QCOMPARE(ReadWordList(unusable, table, read).errorText, QStringLiteral("単語がありません: ") + unusable);
    // The comment line is not counted; the kanji reading and the brackets reading are.
    QCOMPARE(read.skipped, 2);

    const QString good = write(QStringLiteral("good.tsv"), QByteArray("猫\tねこ\n"));
    QCOMPARE(ReadWordList(good, table, read).errorText, QString());
    // The same read object has been through the failed reads above, so this also checks that
    // nothing of them is left in its words.
    QCOMPARE(readingsOf(read.words), QStringList { "ねこ" });
}

void TestWordList::drawDrill()
{
    const QList<Word> words = fixtureWords();
    // A fixed seed makes the draw repeatable, so the comparisons further down cannot pass on one
    // run and fail on the next.
    QRandomGenerator random(7);
    const QList<Word> drill = DrawDrill(words, random);
    QCOMPARE(drill.size(), DrillWordCount);
    const QStringList readings = readingsOf(drill);
    // The set drops repeats, so an equal size means that no word was drawn twice.
    QCOMPARE(QSet<QString>(readings.begin(), readings.end()).size(), DrillWordCount);
    for (const Word& word : drill)
        QVERIFY(readingsOf(words).contains(word.reading));

    // The same seed draws the same drill; another seed, another one.
    QRandomGenerator again(7);
    QCOMPARE(readingsOf(DrawDrill(words, again)), readingsOf(drill));
    QRandomGenerator other(8);
    QVERIFY(readingsOf(DrawDrill(words, other)) != readingsOf(drill));

    // A short list comes whole, in some order.
    const QList<Word> few = words.mid(0, 4);
    // This generator has already been used, so the order is not the point; both lists are sorted
    // before they are compared.
    QStringList drawn = readingsOf(DrawDrill(few, random));
    QStringList all = readingsOf(few);
    drawn.sort();
    all.sort();
    QCOMPARE(drawn, all);
    QVERIFY(DrawDrill({}, random).isEmpty());
}

void TestWordList::weaknessScore()
{
    const KanaTable& table = ShippedKanaTable();
    MissRates rates;
    // These rates are sums of powers of two, so the expected scores add up without rounding.
    rates.kana.insert(QStringLiteral("しゃ"), 0.25);
    rates.kana.insert(QStringLiteral("ん"), 0.5);
    rates.letters.insert(u'h', 0.125);
    const Word word { QStringLiteral("写真"), QStringLiteral("しゃしん") };
    // "shashin": しゃ, ん and two h; Kunrei "syasin" has no h.
    QCOMPARE(WeaknessScore(word, table, RomajiStyle::Hepburn, rates), 0.25 + 0.5 + 2 * 0.125);
    // The style matters because letters are counted in the preferred spelling: 0.75 here against
    // 1.0 for Hepburn, the two h making the difference.
    QCOMPARE(WeaknessScore(word, table, RomajiStyle::Kunrei, rates), 0.25 + 0.5);
    QCOMPARE(WeaknessScore(word, table, RomajiStyle::Hepburn, MissRates()), 0.0);

    // In kana input しゃ is the two keys し and ゃ, が one kana, and no letter is typed at all.
    const KanaLayout& layout = ShippedKanaLayout();
    rates.kana.insert(QStringLiteral("し"), 2);
    rates.kana.insert(QStringLiteral("ゃ"), 4);
    rates.kana.insert(QStringLiteral("が"), 8);
    // し occurs twice, in しゃ and on its own, so 2 + 4 + 2 + 0.5 = 8.5. The rates of しゃ and h, still
    // set, must not be added.
    QCOMPARE(WeaknessScore(word, layout, rates), 2 + 4 + 2 + 0.5);
    // ガカ is scored through its hiragana: が brings 8, and か has no rate and adds nothing.
    QCOMPARE(WeaknessScore(Word { QStringLiteral("画家"), QStringLiteral("ガカ") }, layout, rates), 8.0);
    QCOMPARE(WeaknessScore(Word { QStringLiteral("井"), QStringLiteral("ゐ") }, layout, rates), 0.0);
}

void TestWordList::drawWeakest_data()
{
    QTest::addColumn<quint32>("seed");
    // Drawing is random, so the guarantees below are checked for several seeds. Each has its own
    // row, and a failure names the one that broke them.
    for (const quint32 seed : { 1u, 2u, 3u, 42u, 1000u })
        QTest::newRow(qPrintable(QString::number(seed))) << seed;
}

void TestWordList::drawWeakest()
{
    QFETCH(quint32, seed);
    const KanaTable& table = ShippedKanaTable();
    const QList<Word> words = fixtureWords();
    MissRates rates;
    rates.kana.insert(QStringLiteral("ぬ"), 0.3);
    QRandomGenerator random(seed);
    const QList<Word> drill = DrawWeakest(words, table, RomajiStyle::Hepburn, rates, random);
    QCOMPARE(drill.size(), DrillWordCount);
    const QStringList readings = readingsOf(drill);
    QCOMPARE(QSet<QString>(readings.begin(), readings.end()).size(), DrillWordCount);
    // Fewer troubled words than a drill holds: every one of them is in it, the rest fill up.
    for (const char* troubled : { "いぬ", "ぬの", "きぬ", "ぬま", "たぬき", "ぬまち" })
        QVERIFY2(readings.contains(QString::fromUtf8(troubled)), troubled);

    // No rates at all: still a drill of different words.
    QRandomGenerator plain(seed);
    // All words score 0 here, so nothing ranks one above another, and the draw must still fill the
    // drill without repeats.
    const QStringList any = readingsOf(DrawWeakest(words, table, RomajiStyle::Hepburn, MissRates(), plain));
    QCOMPARE(QSet<QString>(any.begin(), any.end()).size(), DrillWordCount);
}

void TestWordList::drawWeakestPrefersTheWorst()
{
    // 60 troubled words with rising scores: the drill comes from the 30 worst, the worst of all
    // far more often than the mildest of the pool.
    const KanaTable& table = ShippedKanaTable();
    QList<Word> words;
    MissRates rates;
    const QString kana = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"
                                        "まみむめもやゆよらりるれろわがぎぐげござじずぜぞだでどばびぶ");
    for (int i = 0; i < 60; ++i) {
        // Each word is one kana twice, so its score is twice that kana's rate: 0.02 for ああ up to
        // 1.20 for ぶぶ. No two words tie, which leaves no doubt about which belong to the worst 30.
        const QString reading = QString(kana[i]) + kana[i];
        words.append(Word { reading, reading });
        rates.kana.insert(QString(kana[i]), 0.01 * (i + 1));
    }
    QMap<QString, int> times;
    // Fixed seeds make the counts the same on each run, so the comparison of frequencies at the
    // end is not left to chance.
    for (quint32 seed = 0; seed < 200; ++seed) {
        QRandomGenerator random(seed);
        for (const Word& word : DrawWeakest(words, table, RomajiStyle::Hepburn, rates, random))
            ++times[word.reading];
    }
    QList<QPair<double, QString>> ranked;
    for (const Word& word : words)
        ranked.append({ WeaknessScore(word, table, RomajiStyle::Hepburn, rates), word.reading });
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // From まま at rank 29 with 0.62 the next is ほほ at rank 30 with 0.60, and from there on no word
    // may ever be drawn. value() gives 0 for a word that never entered the map.
    for (int i = 30; i < ranked.size(); ++i)
        QCOMPARE(times.value(ranked[i].second), 0);
    // The weaker claim for inside the pool: its members are not drawn evenly, and ぶぶ must come up
    // more than twice as often as まま.
    QVERIFY(times.value(ranked[0].second) > 2 * times.value(ranked[29].second));
}

QTEST_GUILESS_MAIN(TestWordList)
#include "tst_wordlist.moc"
