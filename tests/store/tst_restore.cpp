// Restoring the records from a daily copy on real files: the file in place and its journal set aside
// together, the copy checked before it is put in place, and the runs typed since the copy added back
// from the damaged file where they can still be read, and from the side file.
#include "daysummary.h"
#include "pendingrun.h"
#include "recordsfile.h"
#include "restore.h"
#include "runs.h"
#include "sqliteaccess.h"
#include "sqlitefiles.h"
#include "storefixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace keyflow;
using namespace keyflow::test;

namespace {

const QString Backup = QStringLiteral("backup/kf-20240505.sqlite3");
const QString SetAside = QStringLiteral("kf.set-aside-1.sqlite3");

QStringList Column(const QString& sql)
{
    return Query(sql).mid(1);
}

WordRun RomajiDrill(const QDateTime& moment)
{
    return WordRun { NewRunId(), moment, QStringLiteral("1-home-top"), 1, 2, 3, 1, 900,
        { KanaStroke { 0, 0, QStringLiteral("か"), QStringLiteral("ka"), 1, -1 },
            KanaStroke { 0, 1, QStringLiteral("な"), QStringLiteral("na"), 0, 400 } } };
}

// A history, its daily copy, and what came after the copy: runs typed in the drills, a romaji drill,
// and two rows another program wrote into t_learn without an identity, one newer than every run of
// the copy and one older.
class History {
public:
    History()
    {
        db = CopyShippedDb(dir);
        QVERIFY(Open(db));
        QList<PracticeRun> before;
        for (int i = 0; i < 400; ++i)
            before.append(DrillRun(QDateTime(QDate(2024, 4, 1).addDays(i / 20), QTime(8, 0, 0).addSecs(i)),
                QStringLiteral("A-Z"), 30 + i % 9));
        QVERIFY(StorePracticeRuns(before).ok());
        ClosePracticeDb();
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("backup")));
        QVERIFY(QFile::copy(db, path(Backup)));

        QVERIFY(Open(db));
        for (int i = 0; i < 10; ++i) {
            const PracticeRun run
                = DrillRun(QDateTime(QDate(2024, 5, 6), QTime(9, 0, i)), QStringLiteral("Q-Z"), 5 + i, i % 2);
            after << run.id;
            QVERIFY(StorePracticeRuns({ run }).ok());
        }
        const WordRun word = RomajiDrill(QDateTime(QDate(2024, 5, 6), QTime(9, 30, 0)));
        after << word.id;
        QVERIFY(StoreRuns(PendingRuns { {}, { word } }).ok());
        QVERIFY(Exec({ QStringLiteral("insert into t_learn values('2024/05/06', '12:00:00', 'A-P', 20)"),
            QStringLiteral("insert into t_learn values('2024/04/02', '07:00:00', 'A-P', 21)") }));
        oldestPage = Query(
            QStringLiteral(
                "select pageno from dbstat where name = 't_learn' and pagetype = 'leaf' order by pageno limit 1"))
                         .value(1)
                         .toInt();
        ClosePracticeDb();
    }

    QString path(const QString& relative) const { return QDir::cleanPath(dir.filePath(relative)); }

    QTemporaryDir dir;
    QString db;
    QStringList after;
    int oldestPage = 0;
};

} // namespace

class tst_Restore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(LoadSqliteLibraries(StageBin).ok()); }
    void cleanup() { ClosePracticeDb(); }

    void damagedFileRestoredWithTheRunsSince();
    void setAsideNamesAreNeverReused();
    void lostFileRestored();
    void refused_data();
    void refused();
};

void tst_Restore::damagedFileRestoredWithTheRunsSince()
{
    History h;
    // The page of the oldest runs goes bad: the start reads only the newest, the whole check finds it.
    QVERIFY(h.oldestPage > 1);
    QVERIFY(DamagePage(h.db, h.oldestPage));
    QCOMPARE(SQLite3FileIntegrity(h.db).fault, Fault::Damaged);
    const QByteArray damaged = FileBytes(h.db);
    const PracticeRun waiting = DrillRun(QDateTime(QDate(2024, 5, 7), QTime(10, 0, 0)), QStringLiteral("A-P"), 7);
    QVERIFY(WritePendingRuns(PendingRunsPath(h.db), PendingRuns { { waiting }, {} }).ok());
    QVERIFY(Open(h.db));

    const Restored restored = RestoreRecords(h.db, h.path(Backup));
    QVERIFY2(restored.outcome.ok(), qPrintable(restored.outcome.errorText));
    QVERIFY(RecordsAreOpen());
    // The damaged file is kept as it was, the learner's alone, under a name of its own.
    QCOMPARE(restored.setAside, h.path(SetAside));
    QCOMPARE(FileBytes(h.path(SetAside)), damaged);
    QCOMPARE(ModeOf(h.db), 0600);
    QVERIFY(SQLite3FileIntegrity(h.db).ok());

    // The copy's runs, every run since it with its letters, the romaji drill, the newer row without an
    // identity, and the run of the side file; not the older row without one, which the copy may hold.
    QCOMPARE(restored.runsAddedBack, 12);
    QCOMPARE(restored.runsLeftOut, 0);
    QCOMPARE(Column(QStringLiteral("select count(*) from t_learn")), QStringList { QStringLiteral("412") });
    QCOMPARE(Column(QStringLiteral("select count(*) from t_learn where ymd = '2024/04/02' and hns = '07:00:00'")),
        QStringList { QStringLiteral("0") });
    for (const QString& id : h.after) {
        bool stored = false;
        QVERIFY(IsRunStored(id, stored).ok());
        QVERIFY2(stored, qPrintable(id));
    }
    QCOMPARE(Column(QStringLiteral(
                 "select count(*) from t_key k join t_learn l on l.rowid = k.run where l.ymd = '2024/05/06'")),
        QStringList { QStringLiteral("100") });
    QCOMPARE(Column(QStringLiteral("select sum(misses) from t_kana")), QStringList { QStringLiteral("1") });
    QCOMPARE(Column(QStringLiteral("select count(*) from t_learn where ymd = '2024/05/07'")),
        QStringList { QStringLiteral("1") });
    QVERIFY(!QFileInfo::exists(PendingRunsPath(h.db)));
    // Stored as every run is: the day summaries agree with the tables.
    bool agree = false;
    QVERIFY(DaySummariesAgree(agree).ok());
    QVERIFY(agree);
    QCOMPARE(
        Column(QStringLiteral("select runs || ' ' || best from t_day_run where ymd = '2024/05/06' order by target")),
        QStringList({ QStringLiteral("1 20"), QStringLiteral("10 5") }));

    const QString report = restored.report();
    QVERIFY2(report.startsWith(QStringLiteral("記録をバックアップから戻しました。")), qPrintable(report));
    QVERIFY2(report.contains(h.path(SetAside)), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("バックアップのあとの記録 12 件")), qPrintable(report));
}

void tst_Restore::setAsideNamesAreNeverReused()
{
    History h;
    QVERIFY(WriteFile(h.path(SetAside), "an earlier one"));
    QVERIFY(WriteFile(h.path(QStringLiteral("kf.set-aside-2.sqlite3-journal")), "its journal"));
    const QByteArray current = FileBytes(h.db);
    const Restored restored = RestoreRecords(h.db, h.path(Backup));
    QVERIFY2(restored.outcome.ok(), qPrintable(restored.outcome.errorText));
    // The first name free for the file and its journal alike.
    QCOMPARE(restored.setAside, h.path(QStringLiteral("kf.set-aside-3.sqlite3")));
    QCOMPARE(FileBytes(h.path(SetAside)), QByteArray("an earlier one"));
    QCOMPARE(FileBytes(h.path(QStringLiteral("kf.set-aside-2.sqlite3-journal"))), QByteArray("its journal"));
    QCOMPARE(FileBytes(restored.setAside), current);
}

void tst_Restore::lostFileRestored()
{
    // The records are gone: the copy takes their place, and nothing is set aside.
    History h;
    QVERIFY(QFile::remove(h.db));
    const Restored restored = RestoreRecords(h.db, h.path(Backup));
    QVERIFY2(restored.outcome.ok(), qPrintable(restored.outcome.errorText));
    QCOMPARE(restored.setAside, QString());
    QCOMPARE(Column(QStringLiteral("select count(*) from t_learn")), QStringList { QStringLiteral("400") });
    QCOMPARE(ModeOf(h.db), 0600);
    QCOMPARE(Entries(h.dir.path()), QStringList({ QStringLiteral("backup"), QStringLiteral("kf.sqlite3") }));
    QVERIFY2(!restored.report().contains(QStringLiteral("それまでの記録のファイル")), qPrintable(restored.report()));
}

// A restore that cannot be made changes nothing: the file in place stays, nothing is set aside, and
// the practice connection is open on the file as before.
void tst_Restore::refused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("words");
    QTest::newRow("a copy that fails its check")
        << QStringLiteral("damaged copy") << Fault::Damaged << QStringLiteral("バックアップが検査に通りません");
    QTest::newRow("a copy without the practice table")
        << QStringLiteral("other database") << Fault::NotADatabase << QStringLiteral("バックアップではありません");
    QTest::newRow("a copy of a newer program")
        << QStringLiteral("newer copy") << Fault::Newer << QStringLiteral("新しい版のKeyflow");
    QTest::newRow("a copy of a version no program writes")
        << QStringLiteral("negative version") << Fault::NotADatabase << QStringLiteral("どの版のKeyflowも書かない版");
    QTest::newRow("no such copy") << QStringLiteral("missing copy") << Fault::Missing
                                  << QStringLiteral("バックアップのファイルが見つかりません");
    QTest::newRow("the records themselves")
        << QStringLiteral("same file") << Fault::Other << QStringLiteral("記録のファイルそのものからは戻せません");
    QTest::newRow("a journal beside the records that is a link")
        << QStringLiteral("linked journal") << Fault::Other << QStringLiteral("kf.sqlite3-journal");
    QTest::newRow("the records in use by another program") << QStringLiteral(
        "in use") << Fault::Locked << QStringLiteral("ほかのプログラムが記録のファイルを使っています");
}

void tst_Restore::refused()
{
    QFETCH(QString, kind);
    QFETCH(Fault, fault);
    QFETCH(QString, words);

    History h;
    QString backup = h.path(Backup);
    QProcess holder;
    if (kind == u"damaged copy") {
        QVERIFY(DamagePage(backup, 2));
    } else if (kind == u"other database") {
        QVERIFY(Open(backup));
        QVERIFY(Exec({ QStringLiteral("drop table t_learn") }));
        ClosePracticeDb();
    } else if (kind == u"newer copy") {
        QVERIFY(Open(backup));
        QVERIFY(Exec({ QStringLiteral("pragma user_version = 99") }));
        ClosePracticeDb();
    } else if (kind == u"negative version") {
        QVERIFY(Open(backup));
        QVERIFY(Exec({ QStringLiteral("pragma user_version = -1") }));
        ClosePracticeDb();
    } else if (kind == u"missing copy") {
        backup = h.path(QStringLiteral("backup/kf-20240101.sqlite3"));
    } else if (kind == u"same file") {
        backup = h.db;
    } else if (kind == u"linked journal") {
        QVERIFY(QFile::link(h.path(QStringLiteral("elsewhere")), h.db + QStringLiteral("-journal")));
    } else {
        holder.start(StoreChild, { QStringLiteral("lock"), h.db, QStringLiteral("20000") });
        QByteArray seen;
        QVERIFY(WaitForLine(holder, "locked", seen));
    }
    const QByteArray before = FileBytes(h.db);
    const QStringList entries = Entries(h.dir.path());
    QVERIFY(Open(h.db));

    const Restored restored = RestoreRecords(h.db, backup);
    if (holder.state() != QProcess::NotRunning) {
        holder.kill();
        holder.waitForFinished();
    }
    QCOMPARE(restored.outcome.fault, fault);
    QVERIFY2(restored.outcome.errorText.startsWith(QStringLiteral("記録を戻せませんでした。")),
        qPrintable(restored.outcome.errorText));
    QVERIFY2(restored.outcome.errorText.contains(words), qPrintable(restored.outcome.errorText));
    QVERIFY2(restored.outcome.errorText.endsWith(QStringLiteral("記録のファイルは変えていません。")),
        qPrintable(restored.outcome.errorText));
    QCOMPARE(restored.setAside, QString());
    QCOMPARE(FileBytes(h.db), before);
    QCOMPARE(Entries(h.dir.path()), entries);
    QVERIFY(RecordsAreOpen());
    QCOMPARE(PracticeDbPath(), h.db);
}

QTEST_GUILESS_MAIN(tst_Restore)
#include "tst_restore.moc"
