// The learner's folders and files: tightened without following links or touching another user's
// files, new files the learner's alone, renames that never replace, and SQLite's journals with the
// mode of their database.
#include "childlimits.h"
#include "privatefiles.h"
#include "recordsfile.h"
#include "sqliteaccess.h"
#include "storefixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace keyflow;
using namespace keyflow::test;

// Checks the store's file helpers on real files in temporary folders. A test sets up modes and
// links, calls a helper and reads the result back from the disk, so both the returned outcome and
// the file left behind are checked. Where files are created, the process umask is 0 meanwhile, so
// that a private mode cannot come from the surroundings. SQLite is loaded once before the tests,
// and the connection is closed after each of them, whether or not it opened one.
class tst_PrivateFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(LoadSqliteLibraries(StageBin).ok()); }
    void cleanup() { ClosePracticeDb(); }

    void tightenFolder();
    void linkedFolderIsLeftAlone();
    void newFilesAreTheLearners();
    void renamesNeverReplace();
    void journalHasTheModeOfItsDatabase_data();
    void journalHasTheModeOfItsDatabase();
};

void tst_PrivateFiles::tightenFolder()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString folder = dir.filePath(QStringLiteral("db"));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(SetMode(folder, 0755));
    const QString open = QDir(folder).filePath(QStringLiteral("kf.sqlite3"));
    const QString readOnly = QDir(folder).filePath(QStringLiteral("kept.json"));
    const QString outside = elsewhere.filePath(QStringLiteral("theirs.txt"));
    const QString link = QDir(folder).filePath(QStringLiteral("link.sqlite3"));
    const QString inner = QDir(folder).filePath(QStringLiteral("backup"));
    for (const QString& file : { open, readOnly, outside })
        QVERIFY(WriteFile(file, "x"));
    // The modes expected below are these without the bits of group and others: 0666 becomes 0600
    // and 0444 becomes 0400. A helper that simply set 0600 would give the second file a write
    // right it did not have.
    QVERIFY(SetMode(open, 0666));
    QVERIFY(SetMode(readOnly, 0444));
    QVERIFY(SetMode(outside, 0644));
    QVERIFY(QFile::link(outside, link));
    QVERIFY(QDir().mkdir(inner));
    QVERIFY(SetMode(inner, 0755));
    QString nobodys;
    // Giving a file to another user takes root. For anyone else the name stays empty, and the
    // check at the end is skipped.
    if (::geteuid() == 0) {
        nobodys = QDir(folder).filePath(QStringLiteral("nobodys.txt"));
        QVERIFY(WriteFile(nobodys, "x"));
        QVERIFY(SetMode(nobodys, 0644));
        QVERIFY(::chown(QFile::encodeName(nobodys).constData(), NobodyId, NogroupId) == 0);
    }

    QVERIFY(TightenFolder(folder).ok());
    QCOMPARE(ModeOf(folder), 0700);
    QCOMPARE(ModeOf(open), 0600);
    // Only the rights of others go: what the learner took from themselves stays taken.
    QCOMPARE(ModeOf(readOnly), 0400);
    // A link is not followed, a folder within is the caller's to tighten, another user's file is theirs.
    QCOMPARE(ModeOf(outside), 0644);
    QCOMPARE(ModeOf(inner), 0755);
    if (!nobodys.isEmpty())
        QCOMPARE(ModeOf(nobodys), 0644);
}

void tst_PrivateFiles::linkedFolderIsLeftAlone()
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real"));
    const QString link = dir.filePath(QStringLiteral("db"));
    QVERIFY(QDir().mkdir(real));
    QVERIFY(SetMode(real, 0755));
    QVERIFY(QFile::link(real, link));
    // The folder behind the link starts at 0755, so a change made through the link would show as
    // another mode in the next check.
    QVERIFY(!TightenFolder(link).ok());
    QCOMPARE(ModeOf(real), 0755);
    QCOMPARE(
        PreparePrivateFolder(link).errorText, QStringLiteral("このフォルダはシンボリックリンクなので使いません。"));
    QVERIFY(PreparePrivateFolder(dir.filePath(QStringLiteral("new"))).ok());
    QCOMPARE(ModeOf(dir.filePath(QStringLiteral("new"))), 0700);
}

void tst_PrivateFiles::newFilesAreTheLearners()
{
    QTemporaryDir dir;
    // With a mask of 0 a file gets exactly the mode its creator asks for. The mask belongs to the
    // whole process, so it is put back before the first check: a failing check returns at once and
    // would leave it at 0 for the tests that follow.
    const mode_t umask = ::umask(0);
    const QString made = dir.filePath(QStringLiteral("made"));
    const Outcome created = CreatePrivateFile(made);
    const QString copied = dir.filePath(QStringLiteral("copied"));
    const Outcome copy = CopyToPrivateFile(ShippedDb, copied);
    ::umask(umask);
    QVERIFY2(created.ok(), qPrintable(created.errorText));
    QVERIFY2(copy.ok(), qPrintable(copy.errorText));
    QCOMPARE(ModeOf(made), 0600);
    QCOMPARE(ModeOf(copied), 0600);
    QCOMPARE(FileBytes(copied), FileBytes(ShippedDb));

    // A name that is there, a dangling link included, is never opened or written through.
    const QString target = dir.filePath(QStringLiteral("target"));
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    // The link's target does not exist. Opening the link with plain create flags would make the
    // target, which is why its absence is checked after both refusals.
    QVERIFY(QFile::link(target, dangling));
    QVERIFY(!CreatePrivateFile(dangling).ok());
    QVERIFY(!CopyToPrivateFile(ShippedDb, dangling).ok());
    QVERIFY(!CopyToPrivateFile(ShippedDb, made).ok());
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(FileBytes(made), QByteArray());
}

void tst_PrivateFiles::renamesNeverReplace()
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("from"));
    const QString to = dir.filePath(QStringLiteral("to"));
    QVERIFY(WriteFile(from, "new"));
    QVERIFY(WriteFile(to, "old"));
    const Outcome refused = MoveWithoutReplacing(from, to);
    QVERIFY(!refused.ok());
    // The message has to name the destination, the file that stood in the way.
    QVERIFY2(refused.errorText.contains(to), qPrintable(refused.errorText));
    QCOMPARE(FileBytes(to), QByteArray("old"));
    QCOMPARE(FileBytes(from), QByteArray("new"));
    const QString free = dir.filePath(QStringLiteral("free"));
    QVERIFY(MoveWithoutReplacing(from, free).ok());
    QCOMPARE(FileBytes(free), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(from));
}

// SQLite gives a journal the mode of its database: a database of the learner's alone has journals of
// the learner's alone, the one kept between writes included.
void tst_PrivateFiles::journalHasTheModeOfItsDatabase_data()
{
    QTest::addColumn<int>("mode");
    // A fixed 0600 for journals would satisfy this row alone; the 0640 row shows that the mode
    // follows the database.
    QTest::newRow("the learner's alone") << 0600;
    QTest::newRow("readable by the group") << 0640;
}

void tst_PrivateFiles::journalHasTheModeOfItsDatabase()
{
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString db = CopyShippedDb(dir);
    // Set before the database is opened, because the journal takes its mode from the database file
    // when it is created.
    QVERIFY(SetMode(db, static_cast<mode_t>(mode)));
    const mode_t umask = ::umask(0);
    const Outcome opened = OpenRecords(db);
    const bool stored = StoreRun(QDateTime(QDate(2024, 5, 7), QTime(9, 0, 0)), QStringLiteral("A-Z"), 30);
    ::umask(umask);
    QVERIFY2(opened.ok(), qPrintable(opened.errorText));
    QVERIFY(stored);
    // Looked at while the connection is still open; cleanup() closes it only after the test.
    QCOMPARE(ModeOf(db + QStringLiteral("-journal")), mode);
}

QTEST_GUILESS_MAIN(tst_PrivateFiles)
#include "tst_privatefiles.moc"
