// Tests of the program's paths.
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;

// Checks the path helpers in three ways. ParentFolder and CuePath are compared as plain text, with
// paths that need not exist. FileExists and FolderExists are asked about a small tree that
// existence() builds anew for each row. ProgramFolder and DataRoot are checked against the place
// of the running test program itself.
class TestPaths : public QObject {
    Q_OBJECT
private slots:
    void parentFolder_data();
    void parentFolder();
    void existence_data();
    void existence();
    void programFolderAndDataRoot();
    void cuePath_data();
    void cuePath();
};

void TestPaths::parentFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two levels") << QStringLiteral("/a/b") << QStringLiteral("/a");
    // One separator at the end does not count as a level: "/a/b/" has the same parent as "/a/b".
    QTest::newRow("trailing separator") << QStringLiteral("/a/b/") << QStringLiteral("/a");
    // A path directly under the root has an empty parent, not "/", so a caller can append "/name"
    // to the result without doubling the separator.
    QTest::newRow("one level") << QStringLiteral("/a") << QString();
    QTest::newRow("root") << QStringLiteral("/") << QString();
    QTest::newRow("one level with trailing separator") << QStringLiteral("/a/") << QString();
    QTest::newRow("relative") << QStringLiteral("a/b") << QStringLiteral("a");
    QTest::newRow("relative with trailing separator") << QStringLiteral("a/") << QString();
    QTest::newRow("no separator") << QStringLiteral("abc") << QString();
    QTest::newRow("empty") << QString() << QString();
    // The cut is at the last separator and takes away just that one, so the first of the two stays
    // in the result.
    QTest::newRow("doubled separator") << QStringLiteral("a//b") << QStringLiteral("a/");
    QTest::newRow("backslash is no separator") << QStringLiteral("a\\b") << QString();
}

void TestPaths::parentFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(ParentFolder(path), expected);
}

void TestPaths::existence_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("folder");
    QTest::newRow("plain file") << QStringLiteral("plain.txt") << true << false;
    QTest::newRow("empty file") << QStringLiteral("empty.bin") << true << false;
    // A hidden file is reported as absent although existence() creates it, while the hidden folder
    // below is found. The two functions differ here on purpose of the expected values, so a shared
    // helper would have to keep the difference.
    QTest::newRow("hidden file") << QStringLiteral(".hidden") << false << false;
    QTest::newRow("folder") << QStringLiteral("sub") << false << true;
    QTest::newRow("folder with trailing separator") << QStringLiteral("sub/") << false << true;
    QTest::newRow("hidden folder") << QStringLiteral(".cache") << false << true;
    QTest::newRow("file inside folder") << QStringLiteral("sub/inner.txt") << true << false;
    // With a separator at the end the path asks for a folder, and plain.txt is a file, so both
    // answers are false.
    QTest::newRow("file with trailing separator") << QStringLiteral("plain.txt/") << false << false;
    QTest::newRow("missing") << QStringLiteral("missing.txt") << false << false;
    QTest::newRow("inside missing folder") << QStringLiteral("nowhere/plain.txt") << false << false;
    // The tree holds plain.txt, which the pattern would match; the star must be taken as an
    // ordinary character of a name.
    QTest::newRow("wildcard") << QStringLiteral("*.txt") << false << false;
    // Links are followed: this one answers as its target does, and the dangling one below counts
    // as nothing although its own entry is in the folder.
    QTest::newRow("link to a file") << QStringLiteral("link.txt") << true << false;
    QTest::newRow("dangling link") << QStringLiteral("dangling.txt") << false << false;
}

// Each row gets its own temporary folder, removed when the slot returns, so no row sees what
// another left. The whole tree is built every time, and the row only picks the name to ask about.
void TestPaths::existence()
{
    QFETCH(QString, relative);
    QFETCH(bool, file);
    QFETCH(bool, folder);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("sub")));
    QVERIFY(root.mkpath(QStringLiteral(".cache")));
    for (const char* name : { "plain.txt", ".hidden", "sub/inner.txt", "empty.bin" }) {
        QFile f(root.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // empty.bin stays at zero bytes, so that its row shows that a file without content still
        // exists.
        if (qstrcmp(name, "empty.bin") != 0)
            f.write("x");
    }
    QVERIFY(QFile::link(root.filePath(QStringLiteral("plain.txt")), root.filePath(QStringLiteral("link.txt"))));
    // gone.txt is never created; a symbolic link can be made without its target.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("gone.txt")), root.filePath(QStringLiteral("dangling.txt"))));

    // The text is joined as it stands, so the separator at the end of "sub/" and "plain.txt/"
    // reaches the functions.
    const QString path = dir.path() + u'/' + relative;
    QCOMPARE(FileExists(path), file);
    QCOMPARE(FolderExists(path), folder);
}

void TestPaths::programFolderAndDataRoot()
{
    QCOMPARE(FileExists(QString()), false);
    QCOMPARE(FolderExists(QString()), false);

    const QString program = ProgramFolder();
    QCOMPARE(program, QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    QVERIFY(FolderExists(program));
    const QString root = DataRoot();
    // The comparison below would also hold for an empty root if the program lay in a folder
    // directly under "/", so this is checked by itself.
    QVERIFY(!root.isEmpty());
    // The data root is the folder above the program's: a program in /x/bin has the root /x, and /x
    // plus "/bin" gives the program folder back.
    QCOMPARE(root + u'/' + QFileInfo(program).fileName(), program);
}

void TestPaths::cuePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dataRoot");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bare name") << QStringLiteral("start.wav") << QStringLiteral("/opt/keyflow")
                               << QStringLiteral("/opt/keyflow/wav/start.wav");
    // An empty root adds nothing before "/wav/", so the result is a path from the file system's
    // root.
    QTest::newRow("empty data root") << QStringLiteral("notify.wav") << QString() << QStringLiteral("/wav/notify.wav");
    QTest::newRow("full path") << QStringLiteral("/tmp/cues/beep.wav") << QStringLiteral("/opt/keyflow")
                               << QStringLiteral("/tmp/cues/beep.wav");
    // A separator anywhere in the name, not just at its start, makes it a path that is kept
    // unchanged; the data root is then ignored.
    QTest::newRow("relative path") << QStringLiteral("cues/beep.wav") << QStringLiteral("/opt/keyflow")
                                   << QStringLiteral("cues/beep.wav");
}

void TestPaths::cuePath()
{
    QFETCH(QString, name);
    QFETCH(QString, dataRoot);
    QFETCH(QString, expected);
    QCOMPARE(CuePath(name, dataRoot), expected);
}

// This main creates a QCoreApplication without a GUI, which applicationFilePath() needs before it
// can answer.
QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
