// Reading a learner's text: bad bytes, characters no key types, NFKC, large files, and its sentences.
#include "textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace keyflow;

// Feeds rows of data to CleanText, ReadTextFile and SplitSentences and compares what comes back.
// Each slot ending in _data fills the table that its partner reads with QFETCH, so column names
// and types must agree between the two. CleanText and SplitSentences work on values in memory; the
// disk is touched in refusedFiles(), which makes a new temporary folder for each row. Rows share
// no state, so one can be run alone.
class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void clean_data();
    void clean();
    void refusedFiles_data();
    void refusedFiles();
    void sentences_data();
    void sentences();
};

void TestTextFile::clean_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QString>("error"); // a part of it

    const QString none;
    // CR LF is one line end and a lone CR is another, so three lines come out joined by two LFs.
    // The BOM and the last line end leave no trace in the text or the count.
    QTest::newRow("plain, BOM and CR LF") << QByteArray("\xEF\xBB\xBF今日は雨。\r\n明日は晴れ。\r旅\n")
                                          << QStringLiteral("今日は雨。\n明日は晴れ。\n旅") << 0 << none;
    QTest::newRow("full-width digits and latin, half-width katakana")
        << QByteArray("ＡＢＣ１２３！　ｶﾞｷﾞｸﾞｹﾞｺﾞ､ﾃｽﾄ｡") << QStringLiteral("ABC123! ガギグゲゴ、テスト。") << 0 << none;
    QTest::newRow("tabs and runs of spaces") << QByteArray("  a\t\t b  \n c ") << QStringLiteral("a b\nc") << 0 << none;
    // The voiced mark where a piece of 512 would end.
    QTest::newRow("NFKC along a long line") << (QByteArray("か").repeated(511) + "ｶﾞ")
                                            << QStringLiteral("か").repeated(511) + QStringLiteral("ガ") << 0 << none;
    QTest::newRow("accents left off") << QByteArray("café naïve") << QStringLiteral("cafe naive") << 0 << none;
    // A family emoji is five code points and one character; a flag is two.
    QTest::newRow("emoji and symbols counted once each")
        << QByteArray("猫😀が☆好き👨‍👩‍👧と🇯🇵。") << QStringLiteral("猫が好きと。") << 4
        << none;
    // The literal is split because a hex escape takes every hex digit after it: unsplit, \x01b
    // would be one character and the b would be lost.
    QTest::newRow("control characters") << QByteArray("a\x01"
                                                      "b\x7F"
                                                      "c\x1B")
                                        << QStringLiteral("abc") << 3 << none;
    QTest::newRow("invisible marks dropped uncounted")
        << QByteArray("葛\xF3\xA0\x84\x80城\xE2\x80\x8B市") << QStringLiteral("葛城市") << 0 << none;
    QTest::newRow("other scripts") << QByteArray("Ωとπ") << QStringLiteral("と") << 2 << none;
    // Bytes that do not decode refuse the whole text: it stays empty and nothing is counted as
    // skipped.
    QTest::newRow("not UTF-8 (Shift_JIS)") << QByteArray("\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD") << QString() << 0
                                           << QStringLiteral("UTF-8 のテキストではありません");
    QTest::newRow("not UTF-8 (UTF-16)") << QByteArray("\xFF\xFE\x53\x30\x93\x30", 6) << QString() << 0
                                        << QStringLiteral("UTF-8 のテキストではありません");
    QTest::newRow("empty") << QByteArray() << QString() << 0 << QStringLiteral("空のファイル");
    QTest::newRow("blank lines only") << QByteArray("\n \n\t\n") << QString() << 0 << QStringLiteral("空のファイル");
    // The count still comes back beside the error, so a refused text can report its 2 skipped
    // characters.
    QTest::newRow("nothing typeable") << QByteArray("😀😀") << QString() << 2
                                      << QStringLiteral("入力できる文字がありません");
}

void TestTextFile::clean()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, skipped);
    QFETCH(QString, error);
    // The second argument only names the text in messages. No such file is made here, and a
    // refusal has to quote the name.
    const TextRead read = CleanText(bytes, QStringLiteral("日記.txt"));
    QCOMPARE(read.text, text);
    QCOMPARE(read.skipped, skipped);
    if (error.isEmpty()) {
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    } else {
        QVERIFY2(read.error.contains(error), qPrintable(read.error));
        QVERIFY(read.error.contains(QStringLiteral("日記.txt")));
    }
}

void TestTextFile::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("5 MB") << QStringLiteral("large") << QStringLiteral("大きすぎます");
    QTest::newRow("a pipe") << QStringLiteral("fifo") << QStringLiteral("ありません");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("ありません");
    // Matches no branch in refusedFiles(), so nothing is created at the path.
    QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("ありません");
}

// Files the window must never read whole or wait on are refused before they are read.
void TestTextFile::refusedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    if (kind == u"large") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the length to 5,242,880 bytes without writing them. The file object closes at the
        // end of this block, before the path is read.
        QVERIFY(file.resize(qint64(5) * 1024 * 1024));
    } else if (kind == u"fifo") {
        // Opening a pipe to read normally waits for a writer, and there is none here, so a reader
        // that opened it before checking its kind would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a.txt")));
    }
    const TextRead read = ReadTextFile(path);
    QVERIFY2(read.error.contains(error), qPrintable(read.error));
    QVERIFY(read.text.isEmpty());
}

void TestTextFile::sentences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sentences");
    // A line end closes a sentence that has no mark, as 旅に出る shows, and the blank line adds no
    // empty sentence.
    QTest::newRow("at 。!? and line ends")
        << QStringLiteral("今日は雨。明日は晴れ!本当?\n旅に出る\n\n終わり。")
        << QStringList { "今日は雨。", "明日は晴れ!", "本当?", "旅に出る", "終わり。" };
    QTest::newRow("punctuation runs stay together")
        << QStringLiteral("えっ!?本当。」次") << QStringList { "えっ!?", "本当。」", "次" };
    QTest::newRow("not inside brackets") << QStringLiteral("「はい。行きます。」と言った。次。")
                                         << QStringList { "「はい。行きます。」と言った。", "次。" };
    // The point in 3.14 has a digit after it, so it does not cut; the one after 14 has a space and
    // does.
    QTest::newRow("a period ends only before a space")
        << QStringLiteral("Pi is 3.14. It is long.") << QStringList { "Pi is 3.14.", "It is long." };
    // 150 kana and the 、 make 151 characters, inside the limit of 200, so the first cut falls
    // there. The 450 い after it hold no 、 and are cut by length into 200, 200 and 50.
    const QString clause = QStringLiteral("あ").repeated(150) + u'、';
    QTest::newRow("a run without an end cut after a 、, else where it must")
        << clause + QStringLiteral("い").repeated(450)
        << QStringList { clause, QStringLiteral("い").repeated(200), QStringLiteral("い").repeated(200),
               QStringLiteral("い").repeated(50) };
    QTest::newRow("spaces at the ends") << QStringLiteral(" 雨。 晴れ。 ") << QStringList { "雨。", "晴れ。" };
}

void TestTextFile::sentences()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sentences);
    QCOMPARE(SplitSentences(text), sentences);
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
