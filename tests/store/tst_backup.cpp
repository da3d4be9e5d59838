// The daily backup on real database files: once a day, the learner's alone, the copy just made and the
// newest good ones kept, foreign names never touched, a bad copy never kept, and the practice
// connection free to store a run while a copy is being made.
#include "backup.h"
#include "childlimits.h"
#include "daysummary.h"
#include "recordstore.h"
#include "sqliteaccess.h"
#include "sqlitefiles.h"
#include "storefixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace keyflow;
using namespace keyflow::test;

namespace {

const QDate Today(2024, 5, 7);
const QString TodaysCopy = QStringLiteral("kf-20240507.sqlite3");

// A copy of the shipped database holding `runs` A-Z drills as the store keeps them, twenty a day from
// 2020/01/01, each with its identity, its letters and the day summaries (no path when it cannot be
// written); the practice connection stays open on it. It is written a table at a time: storing a long
// history run by run would take most of the test's time.
QString HistoryDb(const QTemporaryDir& dir, int runs)
{
    const QString path = CopyShippedDb(dir);
    Open(path);
    // Built by concatenation: the SQL's own %-formats are no placeholders.
    const bool filled = Exec({
        QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ")
            + QString::number(runs - 1)
            + QStringLiteral(") insert into t_learn select strftime('%Y/%m/%d', date('2020-01-01', '+' || (i / 20) "
                             "|| ' days')), printf('08:00:%02d', i % 20), 'A-Z', 30 + i % 7 from n"),
        // Identities in the store's form, those made later sorting later.
        QStringLiteral("insert into t_run(uid, learn) select printf('%08x-%04x-7%03x-%04x-%012x', 400000000 + rowid "
                       "/ 65536, rowid % 65536, random() & 4095, 32768 + (random() & 16383), random() & "
                       "281474976710655), rowid from t_learn order by rowid"),
        QStringLiteral("with recursive l(k) as (select 0 union all select k + 1 from l where k < 25) "
                       "insert into t_key(run, pos, letter, misses, ms) select t.rowid, l.k, char(65 + l.k), 0, "
                       "case when l.k = 0 then null else 100 end from t_learn t join l order by t.rowid, l.k"),
    });
    const Outcome summed = filled ? RebuildDaySummaries() : Outcome::failure(Fault::Other, QString());
    if (!summed.ok())
        qWarning("%s", qPrintable(summed.errorText));
    return summed.ok() ? path : QString();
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

// Copies of the database under the names, each as a backup leaves it; "bad:" before a name makes a
// copy that fails its check, "x:" a file that is no database at all.
bool PlaceCopies(const QString& db, const QString& folder, const QStringList& names)
{
    if (!QDir().mkpath(folder))
        return false;
    for (QString name : names) {
        const bool bad = name.startsWith(u"bad:");
        const bool junk = name.startsWith(u"x:");
        name = name.section(u':', -1);
        const QString path = QDir(folder).filePath(name);
        if (junk ? !WriteFile(path, "x") : !QFile::copy(db, path))
            return false;
        if (bad && !DamagePage(path, 2))
            return false;
    }
    return true;
}

// Copies of one history as it grew, which the database then holds whole with `total` runs, a day
// apart: "kf-20240101.sqlite3=3" holds its first three runs, and "@-30" after it says the copy was
// written thirty days ago ("@+365": by a clock a year ahead); a name without "=" is a copy of the
// whole history, and "bad:" and "x:" are as PlaceCopies has them. With `ahead`, the first run was
// typed while the clock was a year ahead, so that every copy's newest run is that one.
bool PlaceHistoryCopies(const QString& db, const QString& folder, const QStringList& specs, int total, bool ahead)
{
    if (!Open(db) || !QDir().mkpath(folder))
        return false;
    QStringList whole;
    for (int runs = 0; runs <= total; ++runs) {
        for (const QString& spec : specs) {
            if (!spec.contains(u'=')) {
                if (runs == 0)
                    whole << spec;
                continue;
            }
            if (spec.section(u'=', 1).section(u'@', 0, 0).toInt() != runs)
                continue;
            if (!PlaceCopies(db, folder, { spec.section(u'=', 0, 0) }))
                return false;
            if (spec.contains(u'@')) {
                const qint64 days = spec.section(u'@', 1).toLongLong();
                const timespec when { static_cast<time_t>(QDateTime::currentSecsSinceEpoch() + days * 86400), 0 };
                const timespec times[2] = { when, when };
                const QString path = QDir(folder).filePath(spec.section(u'=', 0, 0).section(u':', -1));
                if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
                    return false;
            }
        }
        if (runs == total)
            break;
        const QDate day = ahead && runs == 0 ? QDate(2025, 6, 1) : QDate(2024, 4, 1).addDays(runs);
        if (!StoreRun(QDateTime(day, QTime(8, 0, 0)), QStringLiteral("A-Z"), 30))
            return false;
    }
    return PlaceCopies(db, folder, whole);
}

QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

class tst_Backup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(LoadSqliteLibraries(StageBin).ok()); }
    void cleanup() { ClosePracticeDb(); }

    void onceADay();
    void rotation_data();
    void rotation();
    void copiesAreCheckedOnce();
    void foreignFolder_data();
    void foreignFolder();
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

    // Made under a lax umask, the folder and the copy are still the learner's alone.
    const mode_t umask = ::umask(0);
    DailyBackup first(db, folder, Today);
    QSignalSpy made(&first, &DailyBackup::finished);
    first.start();
    const bool copied = Finished(made);
    ::umask(umask);
    QVERIFY(copied);
    QCOMPARE(first.report(), QString());
    QCOMPARE(Entries(folder), QStringList({ QStringLiteral("checked-copies.txt"), TodaysCopy }));
    const QString copy = QDir(folder).filePath(TodaysCopy);
    QCOMPARE(ModeOf(folder), 0700);
    QCOMPARE(ModeOf(copy), 0600);
    QCOMPARE(ModeOf(QDir(folder).filePath(DailyBackup::NoteName())), 0600);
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
    QCOMPARE(Entries(folder),
        QStringList({ QStringLiteral("checked-copies.txt"), TodaysCopy, QStringLiteral("kf-20240508.sqlite3") }));
    QCOMPARE(RunCount(QDir(folder).filePath(QStringLiteral("kf-20240508.sqlite3"))), QStringLiteral("51"));
}

// Which copies a day's backup keeps: the one just made whatever the others hold, then the newest by
// what they hold that pass their check, seven in all, whatever their names say, and the newest copy
// written in the last seven days; copies that fail the check are removed and the learner told.
void tst_Backup::rotation_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("ahead");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("told");

    // "20240101=1" is a copy named for that day holding the history's first run.
    const auto copies = [](std::initializer_list<const char*> days) {
        QStringList names;
        for (const char* day : days) {
            const QString spec = QLatin1String(day);
            names << QStringLiteral("kf-%1.sqlite3").arg(spec.section(u'=', 0, 0))
                    + (spec.contains(u'=') ? u'=' + spec.section(u'=', 1) : QString());
        }
        return names;
    };
    // Names that are no copies, and what an ended start left behind.
    const QStringList others { QStringLiteral("kf-20240230.sqlite3"), QStringLiteral("kf-2024050.sqlite3"),
        QStringLiteral("notes.txt") };
    const QStringList leftovers { QStringLiteral("kf-20240506.sqlite3.tmp"),
        QStringLiteral("kf-20240506.sqlite3.tmp-journal") };

    QTest::newRow("the seven that hold the newest runs")
        << Today
        << copies({ "20240101=1", "20240430=2", "20231231=3", "20240505=4", "20240503=5", "20240502=6", "20240506=7",
               "20240601=8" })
            + others + leftovers
        << 10 << false
        << copies({ "20231231", "20240502", "20240503", "20240505", "20240506", "20240507", "20240601" }) + others
        << QString();
    // Made while the clock was a year ahead, with a run typed then that every later copy holds too: the
    // copies made since hold more, and the one made yesterday is not deleted for them.
    QTest::newRow("copies named a year ahead")
        << Today
        << copies({ "20250501=1@+365", "20250502=2@+365", "20250503=3@+365", "20250504=4@+365", "20250505=5@+365",
               "20250506=6@+365", "20250507=7@+365", "20240506=9@-1" })
        << 10 << true << copies({ "20240506", "20240507", "20250503", "20250504", "20250505", "20250506", "20250507" })
        << QString();
    QTest::newRow("a clock set back keeps the copy it made")
        << QDate(2024, 1, 1)
        << copies({ "20240501=1", "20240502=2", "20240503=3", "20240504=4", "20240505=5", "20240506=6", "20240507=7" })
        << 8 << false << copies({ "20240101", "20240502", "20240503", "20240504", "20240505", "20240506", "20240507" })
        << QString();
    // Copies of a month ago hold more than the history restored since: the only copy written this week
    // stays besides them.
    QTest::newRow("the only copy of the last seven days")
        << Today
        << copies({ "20240430=9@-30", "20240501=10@-30", "20240502=11@-30", "20240503=12@-30", "20240504=13@-30",
               "20240505=14@-30", "20240506=15@-30", "20240420=2@-1" })
        << 16 << false
        << copies({ "20240420", "20240501", "20240502", "20240503", "20240504", "20240505", "20240506", "20240507" })
        << QString();
    QStringList damaged
        = copies({ "20240428=1", "20240429=2", "20240430=3", "20240501=4", "20240502=5", "20240503=6" });
    damaged << QStringLiteral("bad:kf-20240504.sqlite3=7") << QStringLiteral("bad:kf-20240505.sqlite3=8")
            << QStringLiteral("x:kf-20240506.sqlite3");
    QTest::newRow("copies that fail their check")
        << Today << damaged << 10 << false
        << copies({ "20240428", "20240429", "20240430", "20240501", "20240502", "20240503", "20240507" })
        << QStringLiteral("kf-20240504.sqlite3");
}

void tst_Backup::rotation()
{
    QFETCH(QDate, today);
    QFETCH(QStringList, present);
    QFETCH(int, total);
    QFETCH(bool, ahead);
    QFETCH(QStringList, kept);
    QFETCH(QString, told);

    QTemporaryDir dir;
    const QString db = HistoryDb(dir, 0);
    const QString folder = dir.filePath(QStringLiteral("backup"));
    QVERIFY(PlaceHistoryCopies(db, folder, present, total, ahead));

    DailyBackup backup(db, folder, today);
    QSignalSpy made(&backup, &DailyBackup::finished);
    backup.start();
    QVERIFY(Finished(made));
    QCOMPARE(Entries(folder), Sorted(kept + QStringList { DailyBackup::NoteName() }));
    if (told.isEmpty()) {
        QCOMPARE(backup.report(), QString());
    } else {
        QVERIFY2(backup.report().startsWith(QStringLiteral("検査に通らないバックアップを消しました。")),
            qPrintable(backup.report()));
        QVERIFY2(backup.report().contains(told), qPrintable(backup.report()));
        QVERIFY2(backup.report().contains(folder), qPrintable(backup.report()));
    }
}

void tst_Backup::copiesAreCheckedOnce()
{
    QTemporaryDir dir;
    const QString db = HistoryDb(dir, 5);
    const QString folder = dir.filePath(QStringLiteral("backup"));
    QVERIFY(PlaceCopies(db, folder, { QStringLiteral("kf-20240505.sqlite3"), QStringLiteral("kf-20240506.sqlite3") }));
    DailyBackup first(db, folder, Today);
    QSignalSpy made(&first, &DailyBackup::finished);
    first.start();
    QVERIFY(Finished(made));

    // A copy changed since it was found good is checked again: damaged, it goes.
    const QString changed = QDir(folder).filePath(QStringLiteral("kf-20240505.sqlite3"));
    QVERIFY(DamagePage(changed, 2));
    // One that looks as it did when it was checked, by its size and time, is not read again.
    const QString unchanged = QDir(folder).filePath(QStringLiteral("kf-20240506.sqlite3"));
    struct stat before { };
    QVERIFY(::stat(QFile::encodeName(unchanged).constData(), &before) == 0);
    QVERIFY(DamagePage(unchanged, 2));
    const timespec times[2] = { before.st_atim, before.st_mtim };
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(unchanged).constData(), times, 0) == 0);

    DailyBackup next(db, folder, Today.addDays(1));
    QSignalSpy nextMade(&next, &DailyBackup::finished);
    next.start();
    QVERIFY(Finished(nextMade));
    QCOMPARE(Entries(folder),
        QStringList({ QStringLiteral("checked-copies.txt"), QStringLiteral("kf-20240506.sqlite3"), TodaysCopy,
            QStringLiteral("kf-20240508.sqlite3") }));
    QVERIFY2(next.report().contains(QStringLiteral("kf-20240505.sqlite3")), qPrintable(next.report()));
}

// Only regular files of the learner in a real folder of the learner's are copies: anything else is
// never written through, counted or removed, and a folder that is no folder of the learner's is not
// used at all.
void tst_Backup::foreignFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::newRow("links and another user's files named like copies") << QStringLiteral("foreign names") << QString();
    QTest::newRow("the folder is a link")
        << QStringLiteral("linked folder") << QStringLiteral("このフォルダはシンボリックリンクなので使いません。");
    QTest::newRow("the folder is another user's")
        << QStringLiteral("foreign folder") << QStringLiteral("このフォルダはほかのユーザーのものなので使いません。");
}

void tst_Backup::foreignFolder()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    if (kind != u"linked folder" && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");

    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString db = HistoryDb(dir, 5);
    const QString folder = dir.filePath(QStringLiteral("backup"));
    const QStringList own { QStringLiteral("kf-20240430.sqlite3"), QStringLiteral("kf-20240501.sqlite3"),
        QStringLiteral("kf-20240502.sqlite3"), QStringLiteral("kf-20240503.sqlite3"),
        QStringLiteral("kf-20240504.sqlite3"), QStringLiteral("kf-20240505.sqlite3"),
        QStringLiteral("kf-20240506.sqlite3") };
    // Someone else's files, older than every copy: a prune that took them for copies would remove them.
    const QString theirs = elsewhere.filePath(QStringLiteral("theirs.txt"));
    QVERIFY(WriteFile(theirs, "not a copy"));
    QStringList foreign;
    if (kind == u"linked folder") {
        QVERIFY(PlaceCopies(db, elsewhere.filePath(QStringLiteral("real")), own));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("real")), folder));
    } else {
        QVERIFY(PlaceCopies(db, folder, own));
        if (kind == u"foreign folder")
            QVERIFY(::chown(QFile::encodeName(folder).constData(), NobodyId, NogroupId) == 0);
        QVERIFY(QFile::link(theirs, QDir(folder).filePath(QStringLiteral("kf-20230101.sqlite3"))));
        QVERIFY(QFile::link(theirs, QDir(folder).filePath(QStringLiteral("kf-20240506.sqlite3.tmp"))));
        const QString nobodys = QDir(folder).filePath(QStringLiteral("kf-20230102.sqlite3"));
        QVERIFY(QFile::copy(db, nobodys));
        QVERIFY(::chown(QFile::encodeName(nobodys).constData(), NobodyId, NogroupId) == 0);
        foreign << QStringLiteral("kf-20230101.sqlite3") << QStringLiteral("kf-20230102.sqlite3")
                << QStringLiteral("kf-20240506.sqlite3.tmp");
    }
    const QStringList before = Entries(folder);

    DailyBackup backup(db, folder, Today);
    QSignalSpy made(&backup, &DailyBackup::finished);
    backup.start();
    const bool copied = Finished(made);
    QCOMPARE(FileBytes(theirs), QByteArray("not a copy"));
    if (told.isEmpty()) {
        QVERIFY(copied);
        // Today's copy joins the six newest of the learner's; the foreign names stay and count for nothing.
        QCOMPARE(Entries(folder), Sorted(own.mid(1) + foreign + QStringList { TodaysCopy, DailyBackup::NoteName() }));
        QCOMPARE(ModeOf(QDir(folder).filePath(TodaysCopy)), 0600);
    } else {
        QVERIFY(!copied);
        QCOMPARE(Entries(folder), before);
        QVERIFY2(backup.report().startsWith(QStringLiteral("今日のバックアップを作れませんでした: ") + told),
            qPrintable(backup.report()));
        QVERIFY2(backup.report().contains(folder), qPrintable(backup.report()));
    }
    if (kind == u"linked folder")
        QCOMPARE(Entries(elsewhere.filePath(QStringLiteral("real"))), Sorted(own));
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
        << QStringLiteral("corrupt") << QStringLiteral("コピーが検査に通りません");
    QTest::newRow("a file where the folder should be")
        << QStringLiteral("folder is a file") << QStringLiteral("この名前はフォルダではないので使いません。");
    QTest::newRow("no database") << QStringLiteral("missing") << QStringLiteral("記録のファイルを開けません");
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
        QVERIFY(DamagePage(db, 2));
        QVERIFY(!SQLite3FileIntegrity(db).ok());
    } else if (kind == u"folder is a file") {
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(WriteFile(folder, QByteArray("x")));
    } else {
        db = dir.filePath(QStringLiteral("none.sqlite3"));
    }
    const QByteArray before = FileBytes(db);

    DailyBackup backup(db, folder, Today);
    QSignalSpy made(&backup, &DailyBackup::finished);
    backup.start();
    QVERIFY(!Finished(made));
    QCOMPARE(made.size(), 1);
    // The learner is told in Japanese, with the file or folder it is about.
    const QString told = backup.report();
    QVERIFY2(told.startsWith(QStringLiteral("今日のバックアップを作れませんでした: ") + reason), qPrintable(told));
    QVERIFY2(told.contains(kind == u"folder is a file" ? folder : db), qPrintable(told));
    if (QFileInfo(folder).isDir())
        QCOMPARE(Entries(folder), QStringList());
    QCOMPARE(FileBytes(db), before);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("none.sqlite3"))));
}

QTEST_GUILESS_MAIN(tst_Backup)
#include "tst_backup.moc"
