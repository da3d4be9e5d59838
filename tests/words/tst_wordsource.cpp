// Tests of the word lists' generator and of the lists the build wrote.
#include "edict.h"
#include "kanafixture.h"
#include "listlevels.h"
#include "wordlist.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace keyflow;

Q_DECLARE_METATYPE(keyflow::ListLevel)

class TestWordSource : public QObject {
    Q_OBJECT

private slots:
    void parseEdictLine_data();
    void parseEdictLine();
    void decodeEucJp();
    void classify_data();
    void classify();
    void buildWordLists();
    void shippedLists_data();
    void shippedLists();
    void shippedLicence();
};

void TestWordSource::parseEdictLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<bool>("common");
    QTest::newRow("kanji with reading") << QStringLiteral("開館 [かいかん] /(n,vs) (1) opening/(P)/") << true
                                        << QStringLiteral("開館") << QStringLiteral("かいかん") << true;
    QTest::newRow("kana only") << QStringLiteral("ああ /(adv) like that/so/(P)/") << true << QStringLiteral("ああ")
                               << QStringLiteral("ああ") << true;
    QTest::newRow("katakana, CR") << QStringLiteral("カフェ /(n) cafe/(P)/\r") << true << QStringLiteral("カフェ")
                                  << QStringLiteral("カフェ") << true;
    QTest::newRow("not common") << QStringLiteral("下りる [おりる] /(v1,vi) to descend/") << true
                                << QStringLiteral("下りる") << QStringLiteral("おりる") << false;
    // Only the mark as a gloss of its own counts, not "(P)" inside a gloss.
    QTest::newRow("mark inside a gloss") << QStringLiteral(
        "　？？？ /EDICT, EDICT_SUB(P), EDICT2 Files/Created: 2021-02-03/")
                                         << true << QStringLiteral("　？？？") << QStringLiteral("　？？？") << false;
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
    const QByteArray line = QByteArray::fromHex("b4c1bbfa205ba4aba4f3a4b85d202f286e29206b616e6a692f2850292f");
    QCOMPARE(decoder.decode(line), QStringLiteral("漢字 [かんじ] /(n) kanji/(P)/"));
    // Half-width katakana (two bytes each) and JIS X 0212 (three bytes) as well.
    QCOMPARE(decoder.decode(QByteArray::fromHex("8eb68ec5")), QStringLiteral("ｶﾅ"));
    QCOMPARE(decoder.decode(QByteArray::fromHex("8fb0a1")), QStringLiteral("丂"));
    QCOMPARE(decoder.decode(QByteArray()), QString());
    // A cut character and a byte EUC-JP does not have; the converter is fine afterwards.
    QCOMPARE(decoder.decode(line.left(1)), std::nullopt);
    QCOMPARE(decoder.decode(QByteArray::fromHex("41ff42")), std::nullopt);
    QCOMPARE(decoder.decode(line), QStringLiteral("漢字 [かんじ] /(n) kanji/(P)/"));
}

void TestWordSource::classify_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("level");
    const int none = -1;
    const int homeTop = int(ListLevel::HomeTop);
    const int allRows = int(ListLevel::AllRows);
    const int small = int(ListLevel::SmallKana);
    const int longer = int(ListLevel::Long);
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
    };
    for (const auto& row : rows) {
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
    const auto lists = BuildWordLists(entries, ShippedKanaTable(), 3);
    const auto texts = [](const QList<Word>& words) {
        QStringList out;
        for (const Word& word : words)
            out << word.surface + u'\t' + word.reading;
        return out;
    };
    // Capped at the three shortest surfaces, then sorted by reading.
    QCOMPARE(texts(lists[std::size_t(ListLevel::HomeTop)]), (QStringList { "青\tあお", "赤い\tあかい", "家\tいえ" }));
    QCOMPARE(texts(lists[std::size_t(ListLevel::AllRows)]), QStringList { "紅\tべに" });
    QCOMPARE(texts(lists[std::size_t(ListLevel::SmallKana)]), QStringList { "ＣＤ\tしーでぃー" });
    QVERIFY(lists[std::size_t(ListLevel::Long)].isEmpty());
}

void TestWordSource::shippedLists_data()
{
    QTest::addColumn<ListLevel>("level");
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
    QCOMPARE(read.words.size(), bytes.count('\n'));
    QSet<QString> readings;
    QString previous;
    for (const Word& word : read.words) {
        QVERIFY2(ClassifyReading(table, word.reading) == level, qPrintable(word.reading));
        QVERIFY2(!readings.contains(word.reading), qPrintable(word.reading));
        readings.insert(word.reading);
        QVERIFY(QString::compare(previous, word.reading) <= 0);
        previous = word.reading;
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
}

QTEST_GUILESS_MAIN(TestWordSource)
#include "tst_wordsource.moc"
