// The list tool's parts: EDICT's lines and marks, the levels and the texts, and the lists the build wrote.
#include "edict.h"
#include "kanafixture.h"
#include "listlevels.h"
#include "listtexts.h"
#include "wordlist.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace keyflow;

// Follows dictionary data from raw bytes to finished lists. Small hand-made inputs go through the
// decoder, the line parser, the classifier and the two list builders, each checked on its own. The
// lists under KEYFLOW_STAGE_DIR are then read back with the learner's reader and held to the same
// rules, so those tests need the staged files in place. No state passes between tests. The
// metatype declarations let the two enums be used as QTest column types.
Q_DECLARE_METATYPE(keyflow::ListLevel)
Q_DECLARE_METATYPE(keyflow::ShippedText)

namespace {
// Puts a tab between surface and reading, so a list compares as a whole, order included, and a
// mismatch prints the two entries that differ.
QStringList texts(const QList<Word>& words)
{
    QStringList out;
    for (const Word& word : words)
        out << word.surface + u'\t' + word.reading;
    return out;
}

// A list the build wrote: its lines as the learner's reader takes them, every one.
Outcome readShipped(const QString& name, WordListRead& read)
{
    const QString path = QStringLiteral(KEYFLOW_STAGE_DIR "/lists/") + name;
    QFile file(path);
    // Opened without the Text flag, so a CR stays in the bytes and the check for it below can see
    // it.
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failure(Fault::Missing, QStringLiteral("cannot read ") + path);
    const QByteArray bytes = file.readAll();
    const Outcome parsed = ParseWordList(bytes, ShippedKanaTable(), path, read);
    if (!parsed.ok())
        return parsed;
    // An empty file fails here as well, since it has no final newline. As the last byte must be a
    // newline, the newline count is the line count, and a comment or blank line makes it larger
    // than the word count.
    if (bytes.contains('\r') || bytes.startsWith("\xEF\xBB\xBF") || !bytes.endsWith('\n')
        || read.words.size() != bytes.count('\n'))
        return Outcome::failure(Fault::Other, QStringLiteral("not one entry a line: ") + path);
    return {};
}
} // namespace

// QTest does not run a slot ending in _data as a test: it calls it to fill the rows for the slot
// of the same name without the suffix, which then runs once for each row.
class TestWordSource : public QObject {
    Q_OBJECT

private slots:
    void parseEdictLine_data();
    void parseEdictLine();
    void decodeEucJp();
    void edictMarks_data();
    void edictMarks();
    void classify_data();
    void classify();
    void buildWordLists();
    void buildTextLists();
    void shippedLists_data();
    void shippedLists();
    void shippedTexts_data();
    void shippedTexts();
    void shippedLicence();
};

// Rows with parsed false leave the other columns empty, because parseEdictLine() compares them
// only when there is an entry.
void TestWordSource::parseEdictLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<bool>("common");
    QTest::newRow("kanji with reading") << QStringLiteral("開館 [かいかん] /(n,vs) (1) opening/(P)/") << true
                                        << QStringLiteral("開館") << QStringLiteral("かいかん") << true;
    // With no bracket the surface serves as its own reading.
    QTest::newRow("kana only") << QStringLiteral("ああ /(adv) like that/so/(P)/") << true << QStringLiteral("ああ")
                               << QStringLiteral("ああ") << true;
    // The CR comes after the last slash, and it must hide neither the entry nor its (P).
    QTest::newRow("katakana, CR") << QStringLiteral("カフェ /(n) cafe/(P)/\r") << true << QStringLiteral("カフェ")
                                  << QStringLiteral("カフェ") << true;
    QTest::newRow("not common") << QStringLiteral("下りる [おりる] /(v1,vi) to descend/") << true
                                << QStringLiteral("下りる") << QStringLiteral("おりる") << false;
    // Only the mark as a gloss of its own counts, not "(P)" inside a gloss.
    QTest::newRow("mark inside a gloss") << QStringLiteral(
        "　？？？ /EDICT, EDICT_SUB(P), EDICT2 Files/Created: 2021-02-03/")
                                         << true << QStringLiteral("　？？？") << QStringLiteral("　？？？") << false;
    // A space inside the brackets refuses the whole line, although the bracket is closed and the
    // glosses are well formed.
    QTest::newRow("reading with a space")
        << QStringLiteral("彼 [か れ] /(pn) he/(P)/") << false << QString() << QString() << false;
    QTest::newRow("no glosses") << QStringLiteral("開館 [かいかん]") << false << QString() << QString() << false;
    QTest::newRow("unclosed reading") << QStringLiteral("開館 [かいかん /(n) opening/(P)/") << false << QString()
                                      << QString() << false;
    QTest::newRow("empty reading") << QStringLiteral("開館 [] /(n) opening/(P)/") << false << QString() << QString()
                                   << false;
    QTest::newRow("empty") << QString() << false << QString() << QString() << false;
}

void TestWordSource::parseEdictLine()
{
    QFETCH(QString, line);
    QFETCH(bool, parsed);
    QFETCH(QString, surface);
    QFETCH(QString, reading);
    QFETCH(bool, common);
    const std::optional<EdictEntry> entry = ParseEdictLine(line);
    // A mismatch returns from the test here, so the block below dereferences the entry only where
    // one was expected.
    QCOMPARE(bool(entry), parsed);
    if (entry) {
        QCOMPARE(entry->surface, surface);
        QCOMPARE(entry->reading, reading);
        QCOMPARE(entry->common, common);
    }
}

void TestWordSource::decodeEucJp()
{
    EucJpDecoder decoder;
    // Kanji and kana take two bytes each and ASCII takes one, so this line makes the decoder
    // change width several times.
    const QByteArray line = QByteArray::fromHex("b4c1bbfa205ba4aba4f3a4b85d202f286e29206b616e6a692f2850292f");
    QCOMPARE(decoder.decode(line), QStringLiteral("漢字 [かんじ] /(n) kanji/(P)/"));
    // Half-width katakana (two bytes each) and JIS X 0212 (three bytes) as well.
    QCOMPARE(decoder.decode(QByteArray::fromHex("8eb68ec5")), QStringLiteral("ｶﾅ"));
    QCOMPARE(decoder.decode(QByteArray::fromHex("8fb0a1")), QStringLiteral("丂"));
    // Empty input is a success that gives an empty string, which is not the same as the nullopt of
    // a failure.
    QCOMPARE(decoder.decode(QByteArray()), QString());
    // A cut character and a byte EUC-JP does not have; the converter is fine afterwards.
    QCOMPARE(decoder.decode(line.left(1)), std::nullopt);
    // The bad byte stands between two good letters: the whole input is refused, and the letters
    // are not returned without it.
    QCOMPARE(decoder.decode(QByteArray::fromHex("41ff42")), std::nullopt);
    // The same decoder object is used again on purpose. If the lone lead byte from the cut input
    // were still held, it would pair with this line's first byte and shift every character after
    // it.
    QCOMPARE(decoder.decode(line), QStringLiteral("漢字 [かんじ] /(n) kanji/(P)/"));
}

void TestWordSource::edictMarks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("expression");
    QTest::addColumn<bool>("proverb");
    QTest::addColumn<bool>("yoji");
    QTest::newRow("proverb") << QStringLiteral(
        "猿も木から落ちる [さるもきからおちる] /(exp) (proverb) even monkeys fall/")
                             << true << true << false;
    QTest::newRow("yoji") << QStringLiteral("一石二鳥 [いっせきにちょう] /(exp) (yoji) two birds with one stone/(P)/")
                          << true << false << true;
    // The mark shares its brackets with another tag, so a group has to be split at its commas; a
    // search for "(exp)" would miss it.
    QTest::newRow("exp in a group") << QStringLiteral("可能にする [かのうにする] /(exp,vs-i) to allow/(P)/") << true
                                    << false << false;
    // The mark stands before the third sense, after (pol) and (hon) in earlier ones, so looking at
    // the first gloss alone is not enough.
    QTest::newRow("exp of a later sense")
        << QStringLiteral("お休み [おやすみ] /(n) (1) (pol) holiday/(n) (2) (hon) sleep/(exp) (3) (uk) Good night/(P)/")
        << true << false << false;
    // Words in a gloss's text are no marks.
    QTest::newRow("proverb as a gloss") << QStringLiteral("格言 [かくげん] /(n,adj-no) saying/maxim/proverb/") << false
                                        << false << false;
    // Here the brackets follow the gloss's words. Marks count only in the groups that come before
    // the words.
    QTest::newRow("mark inside a gloss") << QStringLiteral("言う [いう] /(v5u) to say (exp) (yoji)/(P)/") << false
                                         << false << false;
}

void TestWordSource::edictMarks()
{
    QFETCH(QString, line);
    QFETCH(bool, expression);
    QFETCH(bool, proverb);
    QFETCH(bool, yoji);
    const std::optional<EdictEntry> entry = ParseEdictLine(line);
    // Stops a row that did not parse before the entry is dereferenced.
    QVERIFY(entry);
    QCOMPARE(entry->expression, expression);
    QCOMPARE(entry->proverb, proverb);
    QCOMPARE(entry->yoji, yoji);
}

void TestWordSource::classify_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("level");
    // The column is an int because a reading may belong to no level; classify() turns an empty
    // result into the same -1.
    const int none = -1;
    const int homeTop = int(ListLevel::HomeTop);
    const int allRows = int(ListLevel::AllRows);
    const int small = int(ListLevel::SmallKana);
    const int longer = int(ListLevel::Long);
    // Several rows stand in pairs on either side of a limit. Five kana of the two rows make
    // HomeTop (ひとりごと) and six make nothing (あいうえおか); seven to twelve make Long, thirteen nothing.
    // A small kana counts with the one before it: いちにちじゅう has seven characters but six units and
    // stays in SmallKana, and one more は moves it to Long.
    const struct {
        const char16_t* reading;
        int level;
    } rows[] = {
        { u"あ", none },
        { u"あお", homeTop },
        { u"さくら", homeTop },
        // ち as ti, つ as tu, ふ as hu or fu, じ as ji: each has a spelling on the two rows.
        { u"ちかつふじ", homeTop },
        { u"ぢづゐゑを", homeTop },
        { u"カタカナ", allRows },
        { u"なつ", allRows },
        { u"まど", allRows },
        { u"ばら", allRows },
        { u"ざる", allRows },
        { u"ゔ", none },
        { u"ゔぇ", small },
        { u"あいうえおか", none },
        { u"あいうえおなに", longer },
        { u"ひとりごと", homeTop },
        { u"しゃしん", small },
        { u"がっこう", small },
        { u"らーめん", small },
        { u"ほん", small },
        { u"ん", none },
        { u"ジュース", small },
        { u"いちにちじゅう", small },
        { u"いちにちじゅうは", longer },
        { u"おはようございます", longer },
        { u"あいうえおかきくけこさし", longer },
        { u"あいうえおかきくけこさしす", none },
        { u"漢字", none },
        // ち as ti: the guide of the level keeps to its rows, so いちご is Level 1 in both styles.
        { u"いちご", homeTop },
        // The levels hold words: marks, digits and latin letters are for sentences.
        { u"カ・ナ", none },
        { u"あお1", none },
        { u"あおa", none },
    };
    for (const auto& row : rows) {
        // The reading is also the row's name, so a failure says which reading was put in the wrong
        // level.
        const QString reading = QString::fromUtf16(row.reading);
        QTest::newRow(qPrintable(reading)) << reading << row.level;
    }
}

void TestWordSource::classify()
{
    QFETCH(QString, reading);
    QFETCH(int, level);
    const std::optional<ListLevel> got = ClassifyReading(ShippedKanaTable(), reading);
    QCOMPARE(got ? int(*got) : -1, level);
}

void TestWordSource::buildWordLists()
{
    // The third value is the common mark. 朱 lacks it, so it does not win あかい although it is
    // shorter than 赤い.
    const QList<EdictEntry> entries {
        { QStringLiteral("赤い"), QStringLiteral("あかい"), true },
        { QStringLiteral("紅"), QStringLiteral("べに"), true },
        { QStringLiteral("朱"), QStringLiteral("あかい"), false },
        // The same reading again: the shorter surface is kept, wherever it comes.
        { QStringLiteral("紅い"), QStringLiteral("べに"), true },
        { QStringLiteral("あかい"), QStringLiteral("アカイ"), true },
        { QStringLiteral("青"), QStringLiteral("あお"), true },
        { QStringLiteral("ＣＤ"), QStringLiteral("シーディー"), true },
        { QStringLiteral("CD"), QStringLiteral("しーでぃー"), true },
        { QStringLiteral("紙 袋"), QStringLiteral("かみぶくろ"), true },
        { QStringLiteral("家"), QStringLiteral("いえ"), true },
        { QStringLiteral("赤々と"), QStringLiteral("あかあかと"), true },
        { QStringLiteral("漢字"), QStringLiteral("漢字"), true },
    };
    // The result is indexed by the level's enum value. With a cap of 3, HomeTop has four readings
    // to choose from: 青 and 家 at one character, 赤い at two and 赤々と at three, so 赤々と is the one
    // dropped.
    const auto lists = BuildWordLists(entries, ShippedKanaTable(), 3);
    // Capped at the three shortest surfaces, then sorted by reading.
    QCOMPARE(texts(lists[std::size_t(ListLevel::HomeTop)]), (QStringList { "青\tあお", "赤い\tあかい", "家\tいえ" }));
    // Only one of three places is filled, so it is not the cap that keeps 紙 袋 out but the space in
    // its surface.
    QCOMPARE(texts(lists[std::size_t(ListLevel::AllRows)]), QStringList { "紅\tべに" });
    // The entry's katakana reading comes out as hiragana, and the second entry with that reading
    // adds no line.
    QCOMPARE(texts(lists[std::size_t(ListLevel::SmallKana)]), QStringList { "ＣＤ\tしーでぃー" });
    QVERIFY(lists[std::size_t(ListLevel::Long)].isEmpty());
}

void TestWordSource::buildTextLists()
{
    // Builds an entry from one letter for each mark: P common, e expression, p proverb, y yoji.
    // Case matters, as P and p are different marks.
    const auto entry = [](const char16_t* surface, const char16_t* reading, const char* marks) {
        EdictEntry e { QString::fromUtf16(surface), QString::fromUtf16(reading) };
        const QByteArray m(marks);
        e.common = m.contains('P');
        e.expression = m.contains('e');
        e.proverb = m.contains('p');
        e.yoji = m.contains('y');
        return e;
    };
    const QList<EdictEntry> entries {
        entry(u"宜しく", u"よろしく", "eP"), entry(u"御免", u"ごめん", "e"), // not common
        entry(u"有難う", u"ありがとう", "eP"), entry(u"猫", u"ねこ", "P"), // no expression
        entry(u"猿も木から落ちる", u"さるもきからおちる", "ep"),
        // One reading, katakana or hiragana: the shorter surface.
        entry(u"アバタもエクボ", u"アバタもエクボ", "ep"), entry(u"痘痕も靨", u"あばたもえくぼ", "ep"),
        entry(u"シンプル・イズ・ベスト", u"シンプル・イズ・ベスト", "p"),
        entry(u"ABC", u"えーびーしー", "p"), // no surface the list can carry
        entry(u"一石二鳥", u"いっせきにちょう", "eyP"),
        entry(u"一所懸命に", u"いっしょけんめいに", "y"), // not four characters
        entry(u"不可思議", u"ふかし議", "y"), // a reading the table cannot spell
    };
    // Phrases needs both the expression and the common mark. The other two lists do not ask for
    // common: 猿も木から落ちる has no P, so it is a proverb here but not a phrase.
    const auto lists = BuildTextLists(entries, ShippedKanaTable());
    QCOMPARE(texts(lists[std::size_t(ShippedText::Phrases)]),
        (QStringList { "有難う\tありがとう", "一石二鳥\tいっせきにちょう", "宜しく\tよろしく" }));
    // Readings as the dictionary gives them, katakana too, sorted as hiragana.
    QCOMPARE(texts(lists[std::size_t(ShippedText::Proverbs)]),
        (QStringList { "痘痕も靨\tあばたもえくぼ", "猿も木から落ちる\tさるもきからおちる",
            "シンプル・イズ・ベスト\tシンプル・イズ・ベスト" }));
    // An entry may stand in more than one list: 一石二鳥 is among the phrases too.
    QCOMPARE(texts(lists[std::size_t(ShippedText::Yoji)]), QStringList { "一石二鳥\tいっせきにちょう" });
}

void TestWordSource::shippedLists_data()
{
    QTest::addColumn<ListLevel>("level");
    // The levels are written out by hand, so a new one is checked only once it is added here.
    for (const ListLevel level : { ListLevel::HomeTop, ListLevel::AllRows, ListLevel::SmallKana, ListLevel::Long })
        QTest::newRow(qPrintable(ListFileName(level))) << level;
}

void TestWordSource::shippedLists()
{
    QFETCH(ListLevel, level);
    const KanaTable& table = ShippedKanaTable();
    const QString path = QStringLiteral(KEYFLOW_STAGE_DIR "/lists/") + ListFileName(level);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith('\n'));

    // The learner's reader takes every line, and every word is in the list its reading belongs in.
    WordListRead read;
    QVERIFY(ParseWordList(bytes, table, path, read).ok());
    QCOMPARE(read.skipped, 0);
    QVERIFY(read.words.size() >= 300);
    QVERIFY(read.words.size() <= 600);
    // The reader does not count comment lines as skipped, so zero skipped is not enough: each
    // newline must have given a word.
    QCOMPARE(read.words.size(), bytes.count('\n'));
    QSet<QString> readings;
    QString previous;
    for (const Word& word : read.words) {
        // A reading that fits no level gives an empty optional, which equals no level and fails
        // here too.
        QVERIFY2(ClassifyReading(table, word.reading) == level, qPrintable(word.reading));
        QVERIFY2(!readings.contains(word.reading), qPrintable(word.reading));
        readings.insert(word.reading);
        // The order is by code unit, not by locale, so the lists must be sorted the same way. The
        // first word passes because previous starts empty.
        QVERIFY(QString::compare(previous, word.reading) <= 0);
        previous = word.reading;
    }
}

void TestWordSource::shippedTexts_data()
{
    QTest::addColumn<ShippedText>("text");
    // Surface and reading are joined by a tab as texts() joins them, so shippedTexts() can look
    // the entry up directly.
    QTest::addColumn<QString>("known"); // an entry every edition of EDICT has
    QTest::newRow("phrases") << ShippedText::Phrases << QStringLiteral("お休みなさい\tおやすみなさい");
    QTest::newRow("proverbs") << ShippedText::Proverbs << QStringLiteral("猿も木から落ちる\tさるもきからおちる");
    QTest::newRow("yoji") << ShippedText::Yoji << QStringLiteral("一石二鳥\tいっせきにちょう");
}

void TestWordSource::shippedTexts()
{
    QFETCH(ShippedText, text);
    QFETCH(QString, known);
    const QString name = TextFileName(text);
    // After the levels in the folder's order.
    QVERIFY(name > ListFileName(ListLevel::Long));
    WordListRead read;
    // Line ends, byte order mark and one entry a line are checked inside readShipped().
    const Outcome shipped = readShipped(name, read);
    QVERIFY2(shipped.ok(), qPrintable(shipped.errorText));
    QCOMPARE(read.skipped, 0);
    // There is no upper limit here, unlike the level lists.
    QVERIFY(read.words.size() >= 300);
    QVERIFY(texts(read.words).contains(known));
    QSet<QString> readings;
    QString previous;
    for (const Word& word : read.words) {
        // These lists keep katakana readings, so the check folds them first. Compared as written,
        // a katakana reading would sort after all the hiragana ones, and its hiragana twin would
        // not be seen as a duplicate.
        const QString reading = NormalizeReading(word.reading);
        QVERIFY2(!readings.contains(reading), qPrintable(word.reading));
        readings.insert(reading);
        QVERIFY(QString::compare(previous, reading) <= 0);
        previous = reading;
        // Counts code points, not QChars: a kanji outside the basic plane takes two QChars but is
        // one character.
        if (text == ShippedText::Yoji)
            QVERIFY2(word.surface.toUcs4().size() == 4, qPrintable(word.surface));
    }
}

void TestWordSource::shippedLicence()
{
    QFile file(QStringLiteral(KEYFLOW_STAGE_DIR "/lists/LICENSE-EDICT.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("Electronic Dictionary Research and Development Group")));
    QVERIFY(text.contains(QStringLiteral("Creative Commons Attribution-ShareAlike")));
    QVERIFY(text.contains(QStringLiteral("http://creativecommons.org/licenses/by-sa/3.0/")));
    // The licence file must name each text list, so a change to what TextFileName() returns has to
    // be made there too.
    for (const ShippedText shipped : { ShippedText::Phrases, ShippedText::Proverbs, ShippedText::Yoji })
        QVERIFY(text.contains(TextFileName(shipped)));
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWordSource)
#include "tst_wordsource.moc"
