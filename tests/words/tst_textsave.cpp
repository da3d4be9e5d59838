// Saving a learner's new text: the names a text may have, a name already taken, and the file written.
#include "storefixture.h"
#include "textfile.h"
#include "textsave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;
using keyflow::test::FileBytes;

// Saves texts with SaveText into temporary folders and checks the result, the path and the exact
// bytes on disk. Names are first judged alone by TextNameProblem and TextName, then met again
// through SaveText, whose last argument says whether a file already there may be replaced. Each
// slot that touches the disk makes its own folder, so none depends on files left by another.
// findTexts() covers the listing of such a folder.
class TestTextSave : public QObject {
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void save();
    void takenName();
    void refused_data();
    void refused();
    void findTexts();
};

void TestTextSave::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved"); // empty where it is refused
    // Spaces at the ends go, the one inside stays.
    QTest::newRow("Japanese, spaces") << QStringLiteral(" 夏の 日記 ") << QStringLiteral("夏の 日記");
    // The ending is dropped in any letter case, since saving adds .txt itself.
    QTest::newRow(".txt typed") << QStringLiteral("日記.TXT") << QStringLiteral("日記");
    QTest::newRow("empty") << QStringLiteral("  ") << QString();
    QTest::newRow("only .txt") << QStringLiteral(".txt") << QString();
    QTest::newRow("a folder in it") << QStringLiteral("../日記") << QString();
    QTest::newRow("a backslash") << QStringLiteral("a\\b") << QString();
    QTest::newRow("a colon") << QStringLiteral("第1章: 始まり") << QString();
    QTest::newRow("a control character") << QStringLiteral("a\nb") << QString();
    QTest::newRow("hidden") << QStringLiteral(".日記") << QString();
    // 70 kana are 210 bytes in UTF-8, so the name is refused although many file systems would take
    // up to 255.
    QTest::newRow("too long") << QStringLiteral("あ").repeated(70) << QString();
}

void TestTextSave::names()
{
    QFETCH(QString, name);
    QFETCH(QString, saved);
    const QString problem = TextNameProblem(name);
    // A problem must be reported exactly for the rows with no saved name.
    QCOMPARE(problem.isEmpty(), !saved.isEmpty());
    if (!saved.isEmpty())
        QCOMPARE(TextName(name), saved);
}

// The text is written as typed, UTF-8 with LF line ends and one at the end, into a folder made for it.
void TestTextSave::save()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("texts"));
    // The folder does not exist yet. The text has a CR LF inside and no line end at the end, so
    // both repairs show in the bytes below.
    const TextSave save = SaveText(folder, QStringLiteral("日記"), QStringLiteral("今日は雨。\r\n明日は晴れ"), false);
    QCOMPARE(save.result, TextSaveResult::Saved);
    QCOMPARE(save.path, folder + QStringLiteral("/日記.txt"));
    QCOMPARE(FileBytes(save.path), QByteArray("今日は雨。\n明日は晴れ\n"));
    // Reading the file back drops the final LF again, so saving and reading agree on the text.
    QCOMPARE(CleanText(FileBytes(save.path), save.path).text, QStringLiteral("今日は雨。\n明日は晴れ"));
    // Hidden files are listed too, so a temporary file left behind by the save would fail this.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("日記.txt") });
}

// A name taken is left alone until the learner agrees; a link there is replaced by a file, its
// target outside the folder untouched.
void TestTextSave::takenName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("texts"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(SaveText(folder, QStringLiteral("a"), QStringLiteral("一"), false).result == TextSaveResult::Saved);
    TextSave save = SaveText(folder, QStringLiteral("a"), QStringLiteral("二"), false);
    QCOMPARE(save.result, TextSaveResult::NameTaken);
    // The path is filled in even when the name is taken, and the file there must still hold the
    // first text.
    QCOMPARE(FileBytes(save.path), QByteArray("一\n"));
    save = SaveText(folder, QStringLiteral("a"), QStringLiteral("二"), true);
    QCOMPARE(save.result, TextSaveResult::Saved);
    QCOMPARE(FileBytes(save.path), QByteArray("二\n"));

    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    QVERIFY(
        SaveText(dir.path(), QStringLiteral("outside"), QStringLiteral("外"), false).result == TextSaveResult::Saved);
    // The first argument is the target and the second the link's own name. The target lies in the
    // parent of the texts folder.
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/b.txt")));
    QCOMPARE(SaveText(folder, QStringLiteral("b"), QStringLiteral("三"), false).result, TextSaveResult::NameTaken);
    QCOMPARE(SaveText(folder, QStringLiteral("b"), QStringLiteral("三"), true).result, TextSaveResult::Saved);
    QVERIFY(!QFileInfo(folder + QStringLiteral("/b.txt")).isSymLink());
    QCOMPARE(FileBytes(folder + QStringLiteral("/b.txt")), QByteArray("三\n"));
    // Had the save written through the link, 三 would have landed here.
    QCOMPARE(FileBytes(outside), QByteArray("外\n"));
}

void TestTextSave::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty text") << QStringLiteral("a") << QStringLiteral(" \n\t ") << QStringLiteral("文章を入れて");
    // One kana is 3 bytes, so this is the shortest run of them over the limit. With a limit of 10
    // it would be 10 / 3 + 1 = 4 kana, 12 bytes.
    QTest::newRow("too large") << QStringLiteral("a") << QStringLiteral("あ").repeated(MaxTextBytes / 3 + 1)
                               << QStringLiteral("大きすぎます");
    QTest::newRow("bad name") << QStringLiteral("a/b") << QStringLiteral("雨") << QStringLiteral("使えません");
    QTest::newRow("a folder of that name")
        << QStringLiteral("dir") << QStringLiteral("雨") << QStringLiteral("フォルダー");
}

void TestTextSave::refused()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dir.txt")));
    // Replacing is allowed here, so no row can end as NameTaken. The folder dir.txt, made for
    // every row, is refused even so.
    const TextSave save = SaveText(dir.path(), name, text, true);
    QCOMPARE(save.result, TextSaveResult::Failed);
    QVERIFY2(save.error.contains(error), qPrintable(save.error));
    // The filter leaves out folders, so dir.txt does not show and an empty list means that no file
    // was written, hidden or not.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {});
}

void TestTextSave::findTexts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Opening for writing creates an empty file, closed at once with its temporary object. b.txt
    // is made first, so the order expected below comes from sorting.
    for (const char* name : { "b.txt", "a.txt", "a.yomi.tsv", "notes.md" })
        QVERIFY(QFile(dir.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly));
    // Has the right ending but is a folder, so it must be missing from the list.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("c.txt")));
    QCOMPARE(FindTexts(dir.path()),
        (QStringList { dir.filePath(QStringLiteral("a.txt")), dir.filePath(QStringLiteral("b.txt")) }));
    QCOMPARE(TextsFolder(QStringLiteral("root")), QStringLiteral("root/texts"));
}

QTEST_GUILESS_MAIN(TestTextSave)
#include "tst_textsave.moc"
