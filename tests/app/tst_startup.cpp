// The real start-up in child processes, run from fixture program folders.
#include "fontsets.h"
#include "portablefolder.h"
#include "schema.h"
#include "sqliteaccess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace keyflow;
using namespace keyflow::test;

namespace {

// Launches the start-up probe as a child process from throwaway portable folders, most of them
// altered beforehand, and judges the start by its exit status, its two output streams and the
// files it leaves. Each test builds its own folder, applies its faults, starts the probe and only
// then looks at the disk, so anything to compare must be read before the launch. The tests for a
// second copy keep one process running and follow its output in a growing buffer. The helpers here
// open databases inside the test process itself, which needs the SQLite libraries loaded first and
// each connection closed before a probe starts.
const QString ReadOnly = QStringLiteral("記録のファイルは読み取り専用です。練習の記録を保存できません。");
const QString NotPractice = QStringLiteral("このファイルは練習の記録のデータベースではありません。");
const QString Damaged = QStringLiteral("記録のファイルが壊れています。練習の記録を読み書きできません。");
const QString DiskFull = QStringLiteral("ディスクの空きが足りません。練習の記録を保存できません。");

// Replaces whatever the file held. Empty bytes succeed too, since 0 bytes written equals a size of
// 0, and that is how the tests make an empty file.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A database made by the statements, in place of the shipped one.
bool MakeDatabase(const QString& path, const QStringList& statements)
{
    // SQLite takes an empty file for a database without tables, so emptying the shipped file first
    // lets a statement create t_learn anew without meeting the one already there.
    if (!WriteBytes(path, QByteArray()))
        return false;
    bool ok = OpenPracticeDb(path).ok();
    // The first failure makes ok false, and the && then skips the remaining statements, but the
    // loop still falls through to the close below.
    for (const QString& sql : statements)
        ok = ok && SQLite3Run(sql).ok();
    // Closed on failure as well, so that the probe started next does not find the file open in
    // this process.
    ClosePracticeDb();
    return ok;
}

// The database as first shipped, in place of the folder's own.
bool MakeFirstShippedDatabase(const QString& path)
{
    // The shipped database goes first, so the tool writes to a path where nothing exists.
    QFile::remove(path);
    // QProcess::execute returns the exit code, or a negative number when the tool cannot start or
    // crashes, so comparing with 0 covers all three failures.
    return QProcess::execute(QStringLiteral(KEYFLOW_MAKEDB),
               { QStringLiteral(KEYFLOW_SOURCE_DIR "/data/schema.sql"), path, Stage + QStringLiteral("/bin"),
                   QStringLiteral("--version"), QStringLiteral("0") })
        == 0;
}

// Reads the child's standard output into `seen` until it holds the text n times, or the time is up.
bool WaitForOutput(QProcess& child, QByteArray& seen, const QByteArray& text, int times = 1, int timeoutMs = 30000)
{
    // The time limit covers the whole wait, not each read.
    QElapsedTimer clock;
    clock.start();
    // The count runs over everything gathered in `seen`, including what earlier calls read. To
    // wait for a second appearance of a text already seen once, pass 2 for times, not 1. Text
    // split between two reads is still found, because the pieces are joined before counting.
    while (seen.count(text) < times) {
        if (clock.elapsed() > timeoutMs || child.state() == QProcess::NotRunning)
            return false;
        // A short wait lets the loop look at the clock and at the child's state about ten times a
        // second, even while the child prints nothing.
        child.waitForReadyRead(100);
        seen += child.readAllStandardOutput();
    }
    return true;
}

// Printed by a copy started with --behind. Tests wait for Behind before they disturb that copy,
// and a later Front shows that its window was brought forward again.
const QByteArray Behind = "behind active=0";
const QByteArray Front = "front minimized=0";

// SQLite's schema table records the page where each table's tree begins, counted from 1. The
// number comes back as text, for the caller to convert.
QString RootPageQuery(const QString& path)
{
    return queryFile(path, QStringLiteral("select rootpage from sqlite_schema where name = 't_learn'")).value(1);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot of the same name without that ending, which then runs once for each row
// with a fresh folder.
class tst_startup : public QObject {
    Q_OBJECT
private slots:
    // The libraries come from the staged folder, not from a fixture's bin, so this process can
    // still read databases in tests that remove or spoil the fixture's own copy. If this fails, Qt
    // Test runs none of the tests.
    void initTestCase() { QVERIFY(LoadSqliteLibraries(Stage + QStringLiteral("/bin")).ok()); }

    // The unaltered folder is the baseline for the other tests: it must start, which the probe
    // reports with status 0 and the word "started".
    void startsFromItsPortableFolder()
    {
        PortableFolder f;
        const auto r = f.run();
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("started")), qPrintable(r.err));
        // The lock lives beside the database, a file of the learner's only.
        struct stat st { };
        // lstat looks at the name itself. With stat, a symbolic link to a regular file would pass
        // the check below.
        QVERIFY(::lstat(QFile::encodeName(f.lockFile()).constData(), &st) == 0);
        QVERIFY(S_ISREG(st.st_mode));
        // The mask drops the file type and keeps the permission bits: a regular file of mode
        // 0100600 gives 0600, while one that the group can read gives 0640 and fails.
        QCOMPARE(st.st_mode & 0777, 0600u);
    }

    // Without any of the Japanese fonts one message says, readable in English, what to install, and
    // the program goes on.
    void japaneseFonts_data()
    {
        QTest::addColumn<QString>("fontSet");
        QTest::addColumn<bool>("told");
        QTest::newRow("IPA fonts") << "ipa" << false;
        QTest::newRow("Noto CJK fonts") << "noto" << false;
        QTest::newRow("no Japanese font") << "nocjk" << true;
    }

    // Status 0 is expected in every row, because a missing font is worth a message but does not
    // stop the start.
    void japaneseFonts()
    {
        QFETCH(QString, fontSet);
        QFETCH(bool, told);
        QTemporaryDir fonts;
        QString why;
        // An empty result means this font set cannot be set up on this machine, and `why` holds
        // the reason. The row is then skipped, not failed.
        const QString config = fontSetConfig(fontSet, fonts.path(), why);
        if (config.isEmpty())
            QSKIP(qPrintable(why));
        PortableFolder f;
        ProbeOptions options;
        options.fontConfig = config;
        const auto r = f.run(QString(), options);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("started")), qPrintable(r.err));
        const QString line = messageLine(QStringLiteral("日本語のフォントがありません。"));
        // Counting, where a plain search would do for presence, also catches a message given
        // twice. With fonts present the count must be 0.
        QCOMPARE(r.err.count(line), told ? 1 : 0);
        QCOMPARE(r.out.count(QStringLiteral("box[Keyflow]")), told ? 1 : 0);
        if (told) {
            QVERIFY2(r.err.contains(QStringLiteral("No Japanese font is installed")), qPrintable(r.err));
            QVERIFY(r.err.contains(QStringLiteral("sudo apt install fonts-ipafont-gothic")));
            QVERIFY(r.err.contains(QStringLiteral("fonts-noto-cjk")));
        }
    }

    void firstVerifiedFileMissing()
    {
        PortableFolder f;
        // Both files are removed so that the one message shows which of them is checked first.
        QFile::remove(f.bin(QStringLiteral("qtbase_ja.qm")));
        QFile::remove(f.bin(QStringLiteral("libsqlite3.so.0")));
        const auto r = f.run();
        QCOMPARE(r.status, 1);
        QVERIFY(!r.out.contains(QStringLiteral("started")));
        QVERIFY2(r.err.contains(messageLine(QStringLiteral("qtbase_ja.qmが見つかりません"))), qPrintable(r.err));
        // The verification stops at the first failure: the second file is never looked for.
        QVERIFY(!r.err.contains(QStringLiteral("libsqlite3")));
    }

    void secondVerifiedFileChanged()
    {
        PortableFolder f;
        // The file stays in place with one byte altered, so the expected message is the mismatch
        // and not the one for a file that is missing.
        f.changeOneByte(f.bin(QStringLiteral("libsqlite3.so.0")), 4096);
        const auto r = f.run();
        QCOMPARE(r.status, 1);
        QVERIFY2(
            r.err.contains(messageLine(QStringLiteral("libsqlite3.so.0がダウンロードしたときのものとは不一致です"))),
            qPrintable(r.err));
        QVERIFY(!r.err.contains(QStringLiteral("次のフォルダ")));
    }

    // Two faults at once: the learner is told of the one the start meets first, in its order (one
    // copy at a time, the runtime files, the data folder, the database), and of nothing after it.
    void twoFaultsAtOnce_data()
    {
        // The words in this list are matched one by one in twoFaultsAtOnce. A word that has no
        // branch there would apply no fault at all, so a new fault needs a row here and a branch
        // there.
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("notTold");
        QTest::newRow("another copy runs, and a runtime file changed")
            << QStringList { "locked", "changed" } << QStringLiteral("このプログラムは多重起動できません。")
            << QStringLiteral("不一致");
        QTest::newRow("a runtime file changed, and no data folder")
            << QStringList { "changed", "no folder" }
            << QStringLiteral("libsqlite3.so.0がダウンロードしたときのものとは不一致です")
            << QStringLiteral("次のフォルダ");
        // The same order as the row above with the library gone instead of changed: either way the
        // runtime files are looked at before the data folder.
        QTest::newRow("no data folder, and no SQLite")
            << QStringList { "no folder", "no sqlite" } << QStringLiteral("libsqlite3.so.0が見つかりません")
            << QStringLiteral("次のフォルダ");
        QTest::newRow("no database, and a side file that is no side file") << QStringList { "no database",
            "side file" } << QStringLiteral("DBファイルが見つかりません") << QStringLiteral("保存待ち");
    }
    void twoFaultsAtOnce()
    {
        QFETCH(QStringList, faults);
        QFETCH(QString, told);
        QFETCH(QString, notTold);
        PortableFolder f;
        // Stays -1 unless this process takes the lock, which tells the code after the run whether
        // there is anything to release.
        int lock = -1;
        if (faults.contains(QStringLiteral("locked"))) {
            // This process plays the other running copy. A flock belongs to the opened file, so
            // the probe, which opens the lock file for itself, finds it taken. O_CREAT makes the
            // file if the folder has none yet.
            lock = ::open(QFile::encodeName(f.lockFile()).constData(), O_RDWR | O_CREAT, 0600);
            QVERIFY(lock >= 0 && ::flock(lock, LOCK_EX) == 0);
        }
        if (faults.contains(QStringLiteral("changed")))
            f.changeOneByte(f.bin(QStringLiteral("libsqlite3.so.0")), 4096);
        if (faults.contains(QStringLiteral("no sqlite")))
            QFile::remove(f.bin(QStringLiteral("libsqlite3.so.0")));
        if (faults.contains(QStringLiteral("no folder")))
            QDir(f.path(QStringLiteral("db"))).removeRecursively();
        if (faults.contains(QStringLiteral("side file")))
            QVERIFY(WriteBytes(f.sideFile(), "not a side file"));
        if (faults.contains(QStringLiteral("no database")))
            QFile::remove(f.db());
        const auto r = f.run();
        // Released only after the probe has ended; an earlier close would let it take the lock and
        // get past the fault under test.
        if (lock >= 0)
            ::close(lock);
        QCOMPARE(r.status, 1);
        QVERIFY(!r.out.contains(QStringLiteral("started")));
        QVERIFY2(r.err.contains(messageLine(told)), qPrintable(r.err));
        QVERIFY2(!r.err.contains(notTold), qPrintable(r.err));
        // The start ended at the missing database, so the bad side file must be neither deleted
        // nor rewritten.
        if (faults.contains(QStringLiteral("side file")))
            QCOMPARE(fileBytes(f.sideFile()), QByteArray("not a side file"));
    }

    void noDataFolder()
    {
        PortableFolder f;
        QDir(f.path(QStringLiteral("db"))).removeRecursively();
        const auto r = f.run();
        QCOMPARE(r.status, 1);
        QVERIFY(!r.out.contains(QStringLiteral("started")));
        // The message names the whole path of the folder to create, on a line of its own that
        // begins with a full-width space.
        const QString expected
            = QStringLiteral("次のフォルダが存在しません。\r\n次のフォルダを作成してください。\r\n\r\n　")
            + f.path(QStringLiteral("db"));
        QVERIFY2(r.err.contains(messageLine(expected)), qPrintable(r.err));
        // The lock waits for the folder: nothing else is said, and no folder is created.
        QVERIFY2(!r.err.contains(QStringLiteral("lock")), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("db"))));
    }

    void noDatabaseFile()
    {
        PortableFolder f;
        QFile::remove(f.db());
        const auto r = f.run();
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(messageLine(QStringLiteral("DBファイルが見つかりません"))), qPrintable(r.err));
        // The program never creates the database.
        QVERIFY(!QFile::exists(f.db()));
    }

    // A database that cannot keep a run is named before the window appears, and stays as it was.
    void databaseThatCannotKeepRuns_data()
    {
        // The kind picks the branch in databaseThatCannotKeepRuns that prepares the file, and the
        // cause is the first line of the message expected.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");

        QTest::newRow("read-only file") << "read-only file" << ReadOnly;
        QTest::newRow("read-only folder") << "read-only folder" << ReadOnly;
        QTest::newRow("empty file") << "empty" << NotPractice;
        QTest::newRow("text file") << "text" << NotPractice;
        QTest::newRow("random bytes") << "random" << NotPractice;
        QTest::newRow("another program's database") << "other tables" << NotPractice;
        QTest::newRow("t_learn with another column") << "other columns" << NotPractice;
        // An insert without column names fills columns by position. In this table,
        // values('2023/01/02', '08:00:00', 'A-Z', 31) would put the date into hns and the time
        // into ymd.
        QTest::newRow("t_learn with its columns in another order") << "other order" << NotPractice;
        // The columns have the right names and order, so looking at them alone would pass this
        // table. Its check refuses any run of 0 seconds or more.
        QTest::newRow("t_learn that refuses the program's rows") << "refusing" << NotPractice;
        QTest::newRow("truncated") << "truncated" << Damaged;
        QTest::newRow("damaged table page") << "damaged page" << Damaged;
        QTest::newRow("disk full") << "disk full" << DiskFull;
    }

    void databaseThatCannotKeepRuns()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cause);

        PortableFolder f;
        ProbeOptions options;
        const QString db = f.db();
        if (kind == u"read-only file" || kind == u"read-only folder") {
            // Root writes through any mode: the probe runs as the unprivileged user.
            options.asNobody = ::geteuid() == 0;
            f.openToEveryone();
            const bool folderWritable = kind == u"read-only file";
            // The two rows mirror each other. For the read-only file, the file loses all write
            // bits while its folder is opened to everyone. For the read-only folder, the file
            // itself may be written, but SQLite also has to create its rollback journal beside it.
            QFile::setPermissions(db,
                folderWritable ? QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
            if (folderWritable)
                QVERIFY(::chmod(QFile::encodeName(f.path(QStringLiteral("db"))).constData(), 0777) == 0);
        } else if (kind == u"empty") {
            QVERIFY(WriteBytes(db, QByteArray()));
        } else if (kind == u"text") {
            QVERIFY(WriteBytes(db, QByteArray("ymd,hns,target,sec\n2024/05/07,09:05:03,A-Z,42\n")));
        } else if (kind == u"random") {
            // Six pages' worth of bytes, 6 × 4096 = 24576. The fixed seed makes the same bytes on
            // every run, so a failure can be repeated.
            QByteArray bytes(24576, '\0');
            QRandomGenerator generator(11);
            for (char& c : bytes)
                c = static_cast<char>(generator.bounded(256));
            QVERIFY(WriteBytes(db, bytes));
        } else if (kind == u"other tables") {
            QVERIFY(MakeDatabase(db, { QStringLiteral("create table notes(body text)") }));
        } else if (kind == u"other columns") {
            QVERIFY(MakeDatabase(db, { QStringLiteral("create table t_learn(ymd, hns, target, sec, note)") }));
        } else if (kind == u"other order") {
            QVERIFY(MakeDatabase(db, { QStringLiteral("create table t_learn(hns, ymd, target, sec)") }));
        } else if (kind == u"refusing") {
            QVERIFY(
                MakeDatabase(db, { QStringLiteral("create table t_learn(ymd, hns, target, sec check (sec < 0))") }));
        } else if (kind == u"truncated") {
            // Two whole pages of 4096 bytes remain. The header on the first still marks the file
            // as a SQLite database, which is why damage is expected here and not the message for a
            // foreign file.
            QVERIFY(WriteBytes(db, fileBytes(db).left(8192)));
        } else if (kind == u"damaged page") {
            const int root = RootPageQuery(db).toInt();
            // Page 1 carries the file header and the schema table. Overwriting its start would
            // make the file no database at all, which is a different row's case.
            QVERIFY(root > 1);
            QFile file(db);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Pages count from 1 and file offsets from 0, so a root page of 3 begins at (3 - 1) ×
            // 4096 = 8192.
            file.seek(static_cast<qint64>(root - 1) * 4096);
            // A table page opens with a byte giving its type, and 0xff is none of the types SQLite
            // knows. The file header and the schema stay intact, so the damage shows only when
            // t_learn itself is read.
            file.write(QByteArray(16, '\xff'));
        } else if (kind == u"disk full") {
            // The journal of a write outgrows the limit; the probe's own small files do not.
            options.fileSizeLimit = 2048;
        }
        // Taken after the fault is in place: the bytes to be preserved are those of the spoiled
        // file, not of the shipped one.
        const QByteArray before = fileBytes(db);
        const QStringList filesBefore = QDir(f.path(QStringLiteral("db"))).entryList(QDir::Files);

        const auto r = f.run(QString(), options);
        // The probe's answer when it cannot switch to the unprivileged user. Without the switch,
        // root would write through the modes set above and the row would prove nothing.
        if (r.status == 77)
            QSKIP("cannot become the unprivileged user");
        QCOMPARE(r.status, 1);
        QVERIFY(!r.out.contains(QStringLiteral("started")));
        QVERIFY2(r.err.contains(messageLine(cause + QStringLiteral("\r\n\r\n　") + db)), qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("box[Keyflow]")), qPrintable(r.out));
        // Whatever the start tries in order to learn whether a run can be kept, it must leave the
        // file the same byte for byte.
        QCOMPARE(fileBytes(db), before);
        // No journal or other file is left behind beside it (the lock file may be new).
        QStringList filesAfter = QDir(f.path(QStringLiteral("db"))).entryList(QDir::Files);
        filesAfter.removeAll(QStringLiteral("keyflow.lock"));
        QCOMPARE(filesAfter, filesBefore);
    }

    void olderDatabaseGetsTheCurrentTables()
    {
        // A database as first shipped, with one run: the start brings it to the program's version.
        PortableFolder f;
        const QString db = f.path(QStringLiteral("db/kf.sqlite3"));
        // The tool is asked for version 0, so the file begins behind SchemaVersion and the start
        // has something to bring up to date.
        QVERIFY(MakeFirstShippedDatabase(db));
        QVERIFY(OpenPracticeDb(db).ok());
        QVERIFY(SQLite3Run(QStringLiteral("insert into t_learn values('2023/01/02', '08:00:00', 'A-Z', 31)")).ok());
        ClosePracticeDb();

        const auto r = f.run(QStringLiteral("--query"));
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("first=2023/01/02")), qPrintable(r.out + r.err));
        // The queries read the file after the probe has ended, so they see what was really stored
        // and not only what the probe reported.
        QCOMPARE(queryFile(db, QStringLiteral("pragma user_version")).value(1), QString::number(SchemaVersion));
        // The single run inserted above must also be counted in t_day_run, so runs stored before
        // the update are carried into the newer table.
        QCOMPARE(queryFile(db, QStringLiteral("select runs from t_day_run")).value(1), QStringLiteral("1"));
    }

    void changedFileLeavesTheRecordsUntouched()
    {
        // The records are opened beside the building of the window only once every delivered file has
        // passed: a start that ends at a changed file has not brought an older database up to date.
        PortableFolder f;
        const QString db = f.path(QStringLiteral("db/kf.sqlite3"));
        // An old database is what gives this test its force. One already at the current version
        // could be opened without a change, and equal bytes would then not show that the start had
        // ended first.
        QVERIFY(MakeFirstShippedDatabase(db));
        const QByteArray before = fileBytes(db);
        f.changeOneByte(f.bin(QStringLiteral("qtbase_ja.qm")), 100);
        const auto r = f.run();
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("qtbase_ja.qmがダウンロードしたときのものとは不一致です")),
            qPrintable(r.err));
        QCOMPARE(fileBytes(db), before);
    }

    void sqliteLibraryMissing()
    {
        // The verification finds it missing before anything tries to load it.
        PortableFolder f;
        QFile::remove(f.bin(QStringLiteral("libsqlite3.so.0")));
        const auto r = f.run();
        QCOMPARE(r.status, 1);
        QVERIFY(!r.out.contains(QStringLiteral("started")));
        QVERIFY2(r.err.contains(messageLine(QStringLiteral("libsqlite3.so.0が見つかりません"))), qPrintable(r.err));
    }

    void sqliteLibraryThatDoesNotLoad()
    {
        PortableFolder f;
        QFile lib(f.bin(QStringLiteral("libsqlite3.so.0")));
        QVERIFY(lib.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lib.write("not a library");
        lib.close();
        // A plain start reports this file as a mismatch during verification. With --open-only,
        // success would print "opened", and the error has to name the library.
        const auto r = f.run(QStringLiteral("--open-only"));
        QCOMPARE(r.status, 1);
        QVERIFY(!r.out.contains(QStringLiteral("opened")));
        QVERIFY2(r.err.contains(QStringLiteral("libsqlite3.so.0")), qPrintable(r.err));
    }

    void secondCopyIsRefused()
    {
        // Each copy has a runtime folder of its own: the lock beside the database is what they share.
        PortableFolder f;
        QTemporaryDir runtimeOne;
        QTemporaryDir runtimeTwo;
        ProbeOptions one;
        one.runtimeDir = runtimeOne.path();
        ProbeOptions two;
        two.runtimeDir = runtimeTwo.path();
        QProcess first;
        f.start(first, QStringLiteral("--behind"), one);
        QByteArray seen;
        // Once this line appears, the first copy is known to be running with its window behind, so
        // the second start meets a held lock and a later Front can only be a change.
        QVERIFY2(WaitForOutput(first, seen, Behind), seen.constData());

        const auto second = f.run(QString(), two);
        QCOMPARE(second.status, 1);
        QVERIFY2(second.err.contains(messageLine(QStringLiteral("このプログラムは多重起動できません。\r\n\r\n"
                                                                "同じフォルダから起動したKeyflowが、いま動いています。"
                                                                "\r\n\r\n　")
                     + f.path(QString()))),
            qPrintable(second.err));
        QVERIFY(second.out.contains(QStringLiteral("box[Keyflow]")));
        // Refusing the second copy must not end the first.
        QCOMPARE(first.state(), QProcess::Running);
        // The box closed, the running copy's window comes back from behind, and the request is taken away.
        QVERIFY2(WaitForOutput(first, seen, Front), seen.constData());
        // Polled, because the running copy takes the request file away in its own time, not at the
        // moment its line is read here.
        QTRY_VERIFY(!QFileInfo::exists(f.path(QStringLiteral("db/keyflow.show"))));

        // A copy killed outright leaves nothing behind that stops the next start.
        ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
        // The system drops a flock when the process holding it is gone. Waiting for that end keeps
        // the next start from meeting a lock still held by a dying copy.
        QVERIFY(first.waitForFinished(10000));
        const auto next = f.run();
        QCOMPARE(next.status, 0);
        QVERIFY(next.out.contains(QStringLiteral("started")));
    }

    // Something else under the request's name is neither acted on nor written through, by either copy.
    void plantedShowRequest_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("symbolic link") << "symlink";
        QTest::newRow("folder") << "folder";
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("file of another owner") << "other owner";
    }

    void plantedShowRequest()
    {
        QFETCH(QString, kind);
        if (kind == u"other owner" && ::geteuid() != 0)
            QSKIP("only root can give a file to another owner");
        PortableFolder f;
        const QString request = f.path(QStringLiteral("db/keyflow.show"));
        const QByteArray name = QFile::encodeName(request);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        // The file that the symbolic link will point to. Its contents are compared at the end, to
        // show that nothing was written through the link.
        QVERIFY(WriteBytes(target, "a file of the learner's"));
        QProcess first;
        f.start(first, QStringLiteral("--behind"));
        QByteArray seen;
        QVERIFY2(WaitForOutput(first, seen, Behind), seen.constData());

        if (kind == u"symlink") {
            QVERIFY(QFile::link(target, request));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkdir(request));
        } else if (kind == u"fifo") {
            // Opening a named pipe normally blocks until something opens the other end, so a copy
            // that simply opened the request would hang here.
            QVERIFY(::mkfifo(name.constData(), 0600) == 0);
        } else {
            // Made elsewhere and moved in, so that the running copy never sees it as the learner's.
            const QString made = f.path(QStringLiteral("someone else's"));
            QVERIFY(WriteBytes(made, QByteArray()));
            QVERIFY(::chown(QFile::encodeName(made).constData(), NobodyId, NogroupId) == 0);
            // A rename within the folder keeps the file's owner and puts it under the request's
            // name in one step.
            QVERIFY(QFile::rename(made, request));
        }
        struct stat planted { };
        // lstat records the planted thing itself, even when it is a link. The same inode and mode
        // after the second start show that it was neither replaced nor altered.
        QVERIFY(::lstat(name.constData(), &planted) == 0);

        const auto second = f.run();
        QCOMPARE(second.status, 1);
        QVERIFY2(second.err.contains(messageLine(QStringLiteral("このプログラムは多重起動できません。"))),
            qPrintable(second.err));
        struct stat after { };
        QVERIFY(::lstat(name.constData(), &after) == 0);
        QCOMPARE(after.st_ino, planted.st_ino);
        QCOMPARE(after.st_mode, planted.st_mode);
        QCOMPARE(fileBytes(target), QByteArray("a file of the learner's"));

        // A real request made afterwards is the first the running copy answers.
        QVERIFY(kind == u"folder" ? QDir().rmdir(request) : QFile::remove(request));
        QVERIFY(WriteBytes(request, QByteArray()));
        QVERIFY2(WaitForOutput(first, seen, Front), seen.constData());
        // `seen` already holds the Behind from the start, so the second one means that the window
        // came forward and went back again.
        QVERIFY(WaitForOutput(first, seen, Behind, 2));
        // One Front over the whole run belongs to the real request. Had the planted one been
        // answered too, the count would be 2.
        QCOMPARE(seen.count(Front), 1);
        first.kill();
        first.waitForFinished();
    }

    // A lock file that someone else planted never keeps the learner from practising.
    void plantedLockFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        const QString link = QStringLiteral("シンボリックリンクです");
        const QString foreign = QStringLiteral("ほかのユーザーのファイルです");
        QTest::newRow("symbolic link") << "symlink" << link;
        QTest::newRow("dangling symbolic link") << "dangling" << link;
        QTest::newRow("folder") << "folder" << QStringLiteral("フォルダです");
        QTest::newRow("named pipe") << "fifo" << QStringLiteral("普通のファイルではありません");
        QTest::newRow("file of another owner") << "other owner" << foreign;
        // A lock held on this file could be mistaken for another running copy. The expected cause
        // is still the foreign owner, and the program still starts.
        QTest::newRow("file of another owner, locked by its owner") << "other owner, locked" << foreign;
    }

    void plantedLockFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        PortableFolder f;
        const QByteArray lock = QFile::encodeName(f.lockFile());
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        int heldFd = -1;
        if (kind == u"symlink") {
            QVERIFY(WriteBytes(target, "a file of someone else's"));
            QVERIFY(QFile::link(target, f.lockFile()));
        } else if (kind == u"dangling") {
            // The target is never made. Opening the link with a request to create the file would
            // make it there, which the last check of the test looks for.
            QVERIFY(QFile::link(target, f.lockFile()));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkdir(f.lockFile()));
        } else if (kind == u"fifo") {
            QVERIFY(::mkfifo(lock.constData(), 0666) == 0);
        } else {
            if (::geteuid() != 0)
                QSKIP("only root can give a file to another owner");
            QVERIFY(WriteBytes(f.lockFile(), QByteArray()));
            QVERIFY(::chown(lock.constData(), NobodyId, NogroupId) == 0);
            QVERIFY(::chmod(lock.constData(), 0644) == 0);
            if (kind.endsWith(u"locked")) {
                // Reading rights are enough for flock. O_CLOEXEC keeps the probe from inheriting
                // the descriptor, so the lock is held by this process alone, and LOCK_NB fails at
                // once where a wait could hang the test.
                heldFd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
                QVERIFY(heldFd >= 0 && ::flock(heldFd, LOCK_EX | LOCK_NB) == 0);
            }
        }

        const auto r = f.run();
        if (heldFd >= 0)
            ::close(heldFd);
        // Unlike a lock held by a real second copy, which ends the start with status 1, an
        // unusable lock file costs only the protection against double starts.
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("started")), qPrintable(r.err));
        // The learner is told in the window, in Japanese, with the cause and the file.
        QVERIFY2(
            r.err.contains(messageLine(QStringLiteral("同じフォルダのKeyflowを一つだけ起動するためのロックのファイルを"
                                                      "使えないので、使わずに起動しました（")
                + cause)),
            qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("\r\n\r\n　") + f.lockFile()), qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("box[Keyflow]")), qPrintable(r.out));
        // Nothing is created or written through the planted name.
        if (kind == u"symlink")
            QCOMPARE(fileBytes(target), QByteArray("a file of someone else's"));
        if (kind == u"dangling")
            QVERIFY(!QFileInfo::exists(target));
    }
};

// The test process needs no display of its own, because the windows belong to the probes it
// starts.
QTEST_GUILESS_MAIN(tst_startup)
#include "tst_startup.moc"
