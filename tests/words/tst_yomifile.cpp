// A text's readings file: its form, and how it follows the text without losing the learner's readings.
#include "fakereader.h"
#include "kanafixture.h"
#include "storefixture.h"
#include "textprepare.h"
#include "textreadings.h"
#include "wordlist.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;
using keyflow::test::FileBytes;
using keyflow::test::LexiconReader;
using keyflow::test::WriteFile;

namespace {
// Lines written "表記=よみ" and joined with '|'.
QList<Word> Lines(const QString& listed)
{
    QList<Word> lines;
    if (listed.isEmpty())
        return lines;
    for (const QString& item : listed.split(u'|'))
        lines.append(Word { item.section(u'=', 0, 0), item.section(u'=', 1) });
    return lines;
}

QString Listed(const QList<Word>& lines)
{
    QStringList items;
    for (const Word& line : lines)
        items << line.surface + u'=' + line.reading;
    return items.join(u'|');
}
} // namespace

class TestYomiFile : public QObject {
    Q_OBJECT

private slots:
    void formatRoundTrip();
    void update_data();
    void update();
    void longSentenceKeptInPieces();
    void noReader();
    void prepare();
    void prepareLeavesABadReadingsFile();
};

// The file reads back as it was written, and reads as a word list too, its header and the lines set
// aside being comments.
void TestYomiFile::formatRoundTrip()
{
    const YomiFile file { Lines(QStringLiteral("今日は雨=きょうはあめ|猫=ねこ")),
        Lines(QStringLiteral("東京=とーきょー")) };
    const QByteArray bytes = FormatYomiFile(file, QStringLiteral("日記.txt"));
    QVERIFY(bytes.startsWith(QByteArray("# ")));
    QVERIFY(QString::fromUtf8(bytes).contains(QStringLiteral("日記.txt")));
    QCOMPARE(ParseYomiFile(QString::fromUtf8(bytes)), file);
    WordListRead asList;
    QVERIFY(ParseWordList(bytes, ShippedKanaTable(), QStringLiteral("日記.yomi.tsv"), asList).ok());
    QCOMPARE(Listed(asList.words), Listed(file.lines));
    QCOMPARE(asList.skipped, 0);
    QCOMPARE(YomiPath(QStringLiteral("texts/日記.txt")), QStringLiteral("texts/日記.yomi.tsv"));
}

void TestYomiFile::update_data()
{
    QTest::addColumn<QString>("sentences");
    QTest::addColumn<QString>("lines"); // the file before
    QTest::addColumn<QString>("setAside"); // the file's lines set aside before
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("expectedAside");
    QTest::addColumn<int>("reads"); // sentences the reader read, new or left over to compare

    QTest::newRow("a new file") << QStringLiteral("今日は雨。|猫が好き") << QString() << QString()
                                << QStringLiteral("今日は雨。=きょうはあめ。|猫が好き=ねこがすき") << QString() << 2;
    QTest::newRow("nothing changed: the reader is not asked")
        << QStringLiteral("今日は雨。|猫が好き") << QStringLiteral("今日は雨。=きょうはあめ。|猫が好き=ねこがすき")
        << QString() << QStringLiteral("今日は雨。=きょうはあめ。|猫が好き=ねこがすき") << QString() << 0;
    QTest::newRow("the learner's reading kept, the order the text's")
        << QStringLiteral("猫が好き|今日は雨。") << QStringLiteral("今日は雨。=けふはあめ。|猫が好き=ねこがすき")
        << QString() << QStringLiteral("猫が好き=ねこがすき|今日は雨。=けふはあめ。") << QString() << 0;
    QTest::newRow("only the new sentence read")
        << QStringLiteral("今日は雨。|明日は晴れ|猫が好き")
        << QStringLiteral("今日は雨。=けふはあめ。|猫が好き=ねこがすき") << QString()
        << QStringLiteral("今日は雨。=けふはあめ。|明日は晴れ=あしたははれ|猫が好き=ねこがすき") << QString() << 1;
    QTest::newRow("a changed reading of a sentence gone is set aside, a made one dropped")
        << QStringLiteral("猫が好き")
        << QStringLiteral("今日は雨。=けふはあめ。|明日は晴れ=あしたははれ|猫が好き=ねこがすき") << QString()
        << QStringLiteral("猫が好き=ねこがすき") << QStringLiteral("今日は雨。=けふはあめ。") << 2;
    QTest::newRow("an unread line gone is dropped without the reader")
        << QStringLiteral("猫が好き") << QStringLiteral("鬱=鬱|猫が好き=ねこがすき") << QString()
        << QStringLiteral("猫が好き=ねこがすき") << QString() << 0;
    QTest::newRow("a sentence back takes its reading back")
        << QStringLiteral("今日は雨。|猫が好き") << QStringLiteral("猫が好き=ねこがすき")
        << QStringLiteral("今日は雨。=けふはあめ。|東京=とーきょー")
        << QStringLiteral("今日は雨。=けふはあめ。|猫が好き=ねこがすき") << QStringLiteral("東京=とーきょー") << 0;
    QTest::newRow("a sentence twice") << QStringLiteral("雨。|雨。") << QStringLiteral("雨。=あめ。") << QString()
                                      << QStringLiteral("雨。=あめ。|雨。=あめ。") << QString() << 0;
    QTest::newRow("a sentence twice in the file, once in the text: no left-over")
        << QStringLiteral("雨。") << QStringLiteral("雨。=あめ。|雨。=あめ。") << QString()
        << QStringLiteral("雨。=あめ。") << QString() << 0;
}

void TestYomiFile::update()
{
    QFETCH(QString, sentences);
    QFETCH(QString, lines);
    QFETCH(QString, setAside);
    QFETCH(QString, expected);
    QFETCH(QString, expectedAside);
    QFETCH(int, reads);
    LexiconReader reader;
    QString error;
    const YomiFile updated
        = UpdateReadings(sentences.split(u'|'), YomiFile { Lines(lines), Lines(setAside) }, reader.opener(), {}, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(Listed(updated.lines), expected);
    QCOMPARE(Listed(updated.setAside), expectedAside);
    QCOMPARE(reader.reads, reads);
    if (reads == 0 && setAside.isEmpty() && !lines.contains(u'鬱'))
        QCOMPARE(reader.opens, 0);
}

// A sentence typed in pieces is found again from its pieces, the learner's reading of one kept.
void TestYomiFile::longSentenceKeptInPieces()
{
    const QString clause = QStringLiteral("猫が好き").repeated(4) + u'、';
    const QString sentence = clause.repeated(4) + QStringLiteral("雨。");
    LexiconReader reader;
    QString error;
    YomiFile file = UpdateReadings({ sentence }, {}, reader.opener(), {}, error);
    QVERIFY(file.lines.size() > 1);
    for (const Word& line : file.lines)
        QVERIFY(line.reading.size() <= LongSentenceKana);
    file.lines.last().reading = QStringLiteral("ねこがすき").repeated(4) + QStringLiteral("、うー。");
    const YomiFile again = UpdateReadings({ sentence }, file, reader.opener(), {}, error);
    QCOMPARE(again, file);
    QCOMPARE(reader.reads, 1);
}

// Without MeCab a text whose readings are all made still works; one that needs a reading says why.
void TestYomiFile::noReader()
{
    LexiconReader reader;
    QString error;
    const YomiFile made { Lines(QStringLiteral("雨。=あめ。")), {} };
    QCOMPARE(UpdateReadings({ QStringLiteral("雨。") }, made, reader.opener(false), {}, error), made);
    QVERIFY(error.isEmpty());
    const YomiFile none
        = UpdateReadings({ QStringLiteral("雨。"), QStringLiteral("猫") }, made, reader.opener(false), {}, error);
    QVERIFY(none.lines.isEmpty());
    QVERIFY(error.contains(QStringLiteral("mecab-ipadic-utf8")));
    // A learner's reading left over with no reader to compare it with is kept.
    const YomiFile kept = UpdateReadings({}, made, reader.opener(false), {}, error);
    QCOMPARE(Listed(kept.setAside), QStringLiteral("雨。=あめ。"));
}

// From the files: the readings file is written beside the text when first made, left alone when
// nothing changed, and the lines that still need a reading are counted.
void TestYomiFile::prepare()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString text = dir.filePath(QStringLiteral("日記.txt"));
    QVERIFY(WriteFile(text, QByteArray("今日は雨😀。鬱です\n猫が好き\n")));
    LexiconReader reader;
    PreparedText prepared = PrepareText(text, reader.opener());
    QVERIFY2(prepared.error.isEmpty(), qPrintable(prepared.error));
    QCOMPARE(prepared.yomiPath, dir.filePath(QStringLiteral("日記.yomi.tsv")));
    QCOMPARE(
        Listed(prepared.yomi.lines), QStringLiteral("今日は雨。=きょうはあめ。|鬱です=鬱です|猫が好き=ねこがすき"));
    QCOMPARE(prepared.unreadLines, 1);
    QVERIFY(prepared.notice.contains(QStringLiteral("1 字")));
    const QByteArray written = FileBytes(prepared.yomiPath);
    QCOMPARE(ParseYomiFile(QString::fromUtf8(written)), prepared.yomi);

    // The learner's reading by hand, then a start with the text unchanged.
    QVERIFY(WriteFile(prepared.yomiPath,
        QString::fromUtf8(written)
            .replace(QStringLiteral("鬱です\t鬱です"), QStringLiteral("鬱です\tうつです"))
            .toUtf8()));
    const QDateTime modified = QFileInfo(prepared.yomiPath).lastModified();
    const int reads = reader.reads;
    prepared = PrepareText(text, reader.opener());
    QCOMPARE(prepared.unreadLines, 0);
    QCOMPARE(prepared.yomi.lines[1].reading, QStringLiteral("うつです"));
    QCOMPARE(reader.reads, reads);
    QCOMPARE(QFileInfo(prepared.yomiPath).lastModified(), modified);
}

// A readings file the program cannot read as UTF-8 may hold the learner's work: it is not replaced.
void TestYomiFile::prepareLeavesABadReadingsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString text = dir.filePath(QStringLiteral("a.txt"));
    QVERIFY(WriteFile(text, QByteArray("猫が好き\n")));
    const QByteArray shiftJis("\x94\x4c\x82\xaa\x8d\x44\x82\xab\t\x82\xcb\x82\xb1\n");
    QVERIFY(WriteFile(YomiPath(text), shiftJis));
    LexiconReader reader;
    const PreparedText prepared = PrepareText(text, reader.opener());
    QVERIFY2(prepared.error.contains(QStringLiteral("UTF-8 のテキストではありません")), qPrintable(prepared.error));
    QVERIFY(prepared.yomi.lines.isEmpty());
    QCOMPARE(FileBytes(YomiPath(text)), shiftJis);
}

QTEST_GUILESS_MAIN(TestYomiFile)
#include "tst_yomifile.moc"
