// The daily backup on real database files: once a day, seven kept, a bad copy never kept, and the
// practice connection free to store a run while a copy is being made.
#include "backup.h"
#include "recordstore.h"
#include "sqliteaccess.h"
#include "sqlitefiles.h"
#include "storefixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace keyflow;
using namespace keyflow::test;

namespace {

const QDate Today(2024, 5, 7);
const QString TodaysCopy = QStringLiteral("kf-20240507.sqlite3");

// What the code under test writes to standard error, caught in a file.
class StderrCapture {
public:
    explicit StderrCapture(const QString& path)
        : m_path(path)
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QString text()
    {
        restore();
        return QString::fromUtf8(FileBytes(m_path));
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }

    QString m_path;
    int m_saved = -1;
};

// A copy of the shipped database holding `runs` runs; the practice connection stays open on it.
QString HistoryDb(const QTemporaryDir& dir, int runs)
{
    const QString path = CopyShippedDb(dir);
    Open(path);
    QList<PracticeRun> history;
    for (int i = 0; i < runs; ++i)
        history.append(DrillRun(QDateTime(QDate(2020, 1, 1).addDays(i / 20), QTime(8, 0, 0).addSecs(i % 20)),
            QStringLiteral("A-Z"), 30 + i % 7));
    StorePracticeRuns(history);
    return path;
}

QString RunCount(const QString& db)
{
    Open(db);
    const QStringList rows = Query(QStringLiteral("select count(*) as n from t_learn"));
    ClosePracticeDb();
    return rows.value(1);
}

// Waits for the one report of a started backup and gives whether a copy was made.
bool Finished(QSignalSpy& spy)
{
    if (spy.isEmpty() && !spy.wait(60000))
        return false;
    return spy.size() == 1 && spy.first().first().toBool();
}

} // namespace

class tst_Backup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(LoadSqliteLibraries(StageBin).ok()); }
    void cleanup() { ClosePracticeDb(); }

    void onceADay();
    void keepsTheSevenNewest();
    void runStoredDuringTheCopy();
    void waitsOutALockedSource();
    void failures_data();
    void failures();
};

void tst_Backup::onceADay()
{
    QTemporaryDir dir;
    const QString db = HistoryDb(dir, 50);
    const QString folder = dir.filePath(QStringLiteral("backup"));

    DailyBackup first(db, folder, Today);
    QSignalSpy made(&first, &DailyBackup::finished);
    first.start();
    QVERIFY(Finished(made));
    QCOMPARE(Entries(folder), QStringList { TodaysCopy });
    const QString copy = QDir(folder).filePath(TodaysCopy);
    const Outcome checked = SQLite3FileIntegrity(copy);
    QVERIFY2(checked.ok(), qPrintable(checked.errorText));
    QCOMPARE(RunCount(copy), QStringLiteral("50"));

    // The next start of the same day leaves the copy alone, even when the history has grown.
    QVERIFY(Open(db));
    QVERIFY(StoreRun(QDateTime(Today, QTime(11, 0, 0)), QStringLiteral("A-P"), 9));
    const QDateTime written = QFileInfo(copy).lastModified();
    DailyBackup again(db, folder, Today);
    QSignalSpy skipped(&again, &DailyBackup::finished);
    again.start();
    QVERIFY(!again.isRunning());
    QCoreApplication::processEvents();
    QVERIFY(skipped.isEmpty());
    QCOMPARE(QFileInfo(copy).lastModified(), written);
    QCOMPARE(RunCount(copy), QStringLiteral("50"));

    // The next day gets a copy of its own.
    QVERIFY(Open(db));
    DailyBackup tomorrow(db, folder, Today.addDays(1));
    QSignalSpy next(&tomorrow, &DailyBackup::finished);
    tomorrow.start();
    QVERIFY(Finished(next));
    QCOMPARE(Entries(folder), QStringList({ TodaysCopy, QStringLiteral("kf-20240508.sqlite3") }));
    QCOMPARE(RunCount(QDir(folder).filePath(QStringLiteral("kf-20240508.sqlite3"))), QStringLiteral("51"));
}

void tst_Backup::keepsTheSevenNewest()
{
    QTemporaryDir dir;
    const QString db = HistoryDb(dir, 5);
    const QString folder = dir.filePath(QStringLiteral("backup"));
    QVERIFY(QDir().mkpath(folder));
    // Older copies out of order, a future one, files that are no copies, and a copy cut short.
    const QStringList present { QStringLiteral("kf-20240101.sqlite3"), QStringLiteral("kf-20240430.sqlite3"),
        QStringLiteral("kf-20231231.sqlite3"), QStringLiteral("kf-20240505.sqlite3"),
        QStringLiteral("kf-20240503.sqlite3"), QStringLiteral("kf-20240502.sqlite3"),
        QStringLiteral("kf-20240506.sqlite3"), QStringLiteral("kf-20240601.sqlite3"),
        QStringLiteral("kf-20240230.sqlite3"), QStringLiteral("kf-2024050.sqlite3"), QStringLiteral("notes.txt"),
        QStringLiteral("kf-20240506.sqlite3.tmp"), QStringLiteral("kf-20240506.sqlite3.tmp-journal") };
    for (const QString& name : present)
        QVERIFY(WriteFile(QDir(folder).filePath(name), QByteArray("x")));

    DailyBackup backup(db, folder, Today);
    QSignalSpy made(&backup, &DailyBackup::finished);
    backup.start();
    QVERIFY(Finished(made));
    // The seven newest dates, today's among them; invalid dates and other names are no copies.
    QStringList kept { QStringLiteral("kf-20240430.sqlite3"), QStringLiteral("kf-20240502.sqlite3"),
        QStringLiteral("kf-20240503.sqlite3"), QStringLiteral("kf-20240505.sqlite3"),
        QStringLiteral("kf-20240506.sqlite3"), TodaysCopy, QStringLiteral("kf-20240601.sqlite3"),
        QStringLiteral("kf-20240230.sqlite3"), QStringLiteral("kf-2024050.sqlite3"), QStringLiteral("notes.txt") };
    kept.sort();
    QCOMPARE(Entries(folder), kept);
}

void tst_Backup::runStoredDuringTheCopy()
{
    // Big enough for many steps: the copy is made while the event loop goes on.
    QTemporaryDir dir;
    const QString db = HistoryDb(dir, 30000);
    const QString folder = dir.filePath(QStringLiteral("backup"));
    DailyBackup backup(db, folder, Today);
    QSignalSpy made(&backup, &DailyBackup::finished);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(0);

    backup.start();
    QVERIFY(backup.isRunning());
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(TodaysCopy)));
    QTRY_VERIFY(ticks >= 3);
    QVERIFY(backup.isRunning());
    // The practice connection stores a run between two steps; a lock would end this process.
    QVERIFY(StoreRun(QDateTime(Today, QTime(11, 0, 0)), QStringLiteral("A-P"), 9));
    QVERIFY(Finished(made));
    QVERIFY(ticks > 3);
    ClosePracticeDb();
    // A source changed meanwhile is copied again from its start: the new run is in the copy.
    QCOMPARE(RunCount(QDir(folder).filePath(TodaysCopy)), QStringLiteral("30001"));
}

void tst_Backup::waitsOutALockedSource()
{
    // Another program holds the database locked for a while: the copy waits, then is made.
    QTemporaryDir dir;
    const QString db = HistoryDb(dir, 100);
    ClosePracticeDb();
    QProcess child;
    child.start(StoreChild, { QStringLiteral("lock"), db, QStringLiteral("3000") });
    QByteArray seen;
    QVERIFY(WaitForLine(child, "locked", seen));

    const QString folder = dir.filePath(QStringLiteral("backup"));
    DailyBackup backup(db, folder, Today);
    QSignalSpy made(&backup, &DailyBackup::finished);
    backup.start();
    QVERIFY(backup.isRunning());
    QTest::qWait(300);
    QVERIFY(made.isEmpty());
    QVERIFY(child.state() != QProcess::NotRunning);
    QVERIFY(Finished(made));
    QCOMPARE(Finish(child).exitCode, 0);
    QCOMPARE(RunCount(QDir(folder).filePath(TodaysCopy)), QStringLiteral("100"));
}

void tst_Backup::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a database that fails its check")
        << QStringLiteral("corrupt") << QStringLiteral("the copy failed its integrity check");
    QTest::newRow("a file where the folder should be")
        << QStringLiteral("folder is a file") << QStringLiteral("the folder cannot be made");
    QTest::newRow("no database") << QStringLiteral("missing") << QString();
}

void tst_Backup::failures()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QString db = HistoryDb(dir, 2000);
    ClosePracticeDb();
    const QString folder = dir.filePath(QStringLiteral("backup"));
    QVERIFY(QDir().mkpath(folder));
    if (kind == u"corrupt") {
        // The page after the header page is a table's page: its type byte made invalid.
        const QByteArray bytes = FileBytes(db);
        const int pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
        QFile file(db);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(pageSize));
        QVERIFY(file.write(QByteArray(64, '\x7f')) == 64);
        file.close();
        QVERIFY(!SQLite3FileIntegrity(db).ok());
    } else if (kind == u"folder is a file") {
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(WriteFile(folder, QByteArray("x")));
    } else {
        db = dir.filePath(QStringLiteral("none.sqlite3"));
    }
    const QByteArray before = FileBytes(db);

    StderrCapture err(dir.filePath(QStringLiteral("stderr.txt")));
    DailyBackup backup(db, folder, Today);
    QSignalSpy made(&backup, &DailyBackup::finished);
    backup.start();
    QVERIFY(!Finished(made));
    QCOMPARE(made.size(), 1);
    const QString said = err.text();
    QVERIFY2(
        said.startsWith(QStringLiteral("Keyflow: 今日のバックアップを作れませんでした: ") + reason), qPrintable(said));
    QCOMPARE(said.count(u'\n'), 1);
    QVERIFY(said.endsWith(u'\n'));
    if (QFileInfo(folder).isDir())
        QCOMPARE(Entries(folder), QStringList());
    QCOMPARE(FileBytes(db), before);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("none.sqlite3"))));
}

QTEST_GUILESS_MAIN(tst_Backup)
#include "tst_backup.moc"
