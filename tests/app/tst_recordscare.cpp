// What the program does for the records once its window is up, in the real program from fixture
// portable folders: day summaries that disagree with the tables made anew, a damaged file found by
// the whole check and offered its newest good backup, and a backup that cannot be made told in the
// window.
#include "pendingrun.h"
#include "portablefolder.h"
#include "runs.h"
#include "sqliteaccess.h"
#include "sqlitefiles.h"
#include "storefixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace keyflow;
using namespace keyflow::test;

namespace {

const QString OlderCopy = QStringLiteral("db/backup/kf-20240506.sqlite3");
// The probe's clock reads 2024/05/07.
const QString TodaysCopy = QStringLiteral("db/backup/kf-20240507.sqlite3");

QString Count(const QString& db, const QString& sql)
{
    return queryFile(db, sql).value(1);
}

// Runs that fill several pages of t_learn, then the day's copy of them, then runs since the copy.
void FillWithACopy(const PortableFolder& f)
{
    QVERIFY(Open(f.db()));
    QList<PracticeRun> history;
    for (int i = 0; i < 400; ++i)
        history.append(DrillRun(QDateTime(QDate(2024, 4, 1).addDays(i / 20), QTime(8, 0, 0).addSecs(i)),
            QStringLiteral("A-Z"), 30 + i % 9));
    QVERIFY(StorePracticeRuns(history).ok());
    ClosePracticeDb();
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("db/backup"))));
    QVERIFY(QFile::copy(f.db(), f.path(OlderCopy)));
    QVERIFY(Open(f.db()));
    QList<PracticeRun> since;
    for (int i = 0; i < 10; ++i)
        since.append(DrillRun(QDateTime(QDate(2024, 5, 6), QTime(9, 0, i)), QStringLiteral("A-P"), 8 + i));
    QVERIFY(StorePracticeRuns(since).ok());
    ClosePracticeDb();
}

// The oldest page of runs made unreadable: the start reads only the newest, the whole check finds it.
void DamageTheOldestRuns(const QString& db)
{
    QVERIFY(Open(db));
    const int page
        = Query(QStringLiteral(
                    "select pageno from dbstat where name = 't_learn' and pagetype = 'leaf' order by pageno limit 1"))
              .value(1)
              .toInt();
    ClosePracticeDb();
    QVERIFY(page > 1);
    QVERIFY(DamagePage(db, page));
    QCOMPARE(SQLite3FileIntegrity(db).fault, Fault::Damaged);
}

// Starts the probe's --care mode, answers its one question when it asks, and waits for its end.
PortableFolder::Run Care(const PortableFolder& f, const QByteArray& answer = {})
{
    QProcess child;
    f.start(child, QStringLiteral("--care"));
    QByteArray seen;
    if (!answer.isEmpty()) {
        QElapsedTimer waited;
        waited.start();
        while (!seen.contains("choice\n") && child.state() != QProcess::NotRunning && waited.elapsed() < 60000) {
            child.waitForReadyRead(200);
            seen += child.readAllStandardOutput();
        }
        child.write(answer + '\n');
    }
    PortableFolder::Run r = PortableFolder::finish(child);
    r.out.prepend(QString::fromUtf8(seen));
    return r;
}

} // namespace

class tst_RecordsCare : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(LoadSqliteLibraries(Stage + QStringLiteral("/bin")).ok()); }
    void cleanup() { ClosePracticeDb(); }

    void summariesMadeAnew()
    {
        // Another program wrote runs into t_learn alone: the days no longer count them.
        PortableFolder f;
        QVERIFY(Open(f.db()));
        QVERIFY(Exec({ QStringLiteral("insert into t_learn values('2024/05/01', '08:00:00', 'A-Z', 40)"),
            QStringLiteral("insert into t_learn values('2024/05/01', '08:01:00', 'A-Z', 38)") }));
        ClosePracticeDb();
        const auto r = Care(f);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("care-done")), qPrintable(r.err));
        QCOMPARE(Count(f.db(), QStringLiteral("select runs || ' ' || best from t_day_run where ymd = '2024/05/01'")),
            QStringLiteral("2 38"));
        // The drill typed afterwards is counted on top of them.
        QCOMPARE(Count(f.db(), QStringLiteral("select sum(runs) from t_day_run")), QStringLiteral("3"));
        QCOMPARE(r.out.count(QStringLiteral("box[Keyflow]")), 0);
    }

    void damagedFileOfferedItsBackup_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("restored") << QByteArray("yes");
        QTest::newRow("not now") << QByteArray("no");
    }

    void damagedFileOfferedItsBackup()
    {
        QFETCH(QByteArray, answer);
        PortableFolder f;
        FillWithACopy(f);
        DamageTheOldestRuns(f.db());
        PracticeRun waiting = DrillRun(QDateTime(QDate(2024, 5, 7), QTime(8, 0, 0)), QStringLiteral("A-Z"), 33);
        QVERIFY(WritePendingRuns(f.sideFile(), PendingRuns { { waiting }, {} }).ok());

        const auto r = Care(f, answer);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("choice")), qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(QStringLiteral("care-done")), qPrintable(r.out + r.err));
        QVERIFY2(r.err.contains(messageLine(QStringLiteral("記録のファイルに壊れているところが見つかりました（"))),
            qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("　") + f.path(OlderCopy)), qPrintable(r.err));
        const QString aside = f.path(QStringLiteral("db/kf.set-aside-1.sqlite3"));
        if (answer == "no") {
            // The file stays, damaged, and no copy is made of it.
            QVERIFY(!QFileInfo::exists(aside));
            QVERIFY(!QFileInfo::exists(f.path(TodaysCopy)));
            QCOMPARE(SQLite3FileIntegrity(f.db()).fault, Fault::Damaged);
            return;
        }
        // In its place the copy, with every run since it, the side file's run and the drill typed after
        // the restore; the damaged file is kept under a name of its own, and today's copy is made of the
        // restored file.
        QVERIFY2(r.err.contains(messageLine(QStringLiteral("記録をバックアップから戻しました。"))), qPrintable(r.err));
        QVERIFY(SQLite3FileIntegrity(f.db()).ok());
        QVERIFY(QFileInfo::exists(aside));
        QCOMPARE(Count(f.db(), QStringLiteral("select count(*) from t_learn")), QStringLiteral("412"));
        QCOMPARE(Count(f.db(), QStringLiteral("select count(*) from t_learn where ymd = '2024/05/06'")),
            QStringLiteral("10"));
        QCOMPARE(
            Count(f.db(), QStringLiteral("select count(*) from t_learn where target = 'Q-Z'")), QStringLiteral("1"));
        QCOMPARE(Count(f.db(), QStringLiteral("select sum(runs) from t_day_run")), QStringLiteral("412"));
        QVERIFY(!QFileInfo::exists(f.sideFile()));
        QVERIFY(DailyBackupCheck(f.path(TodaysCopy)));
        QCOMPARE(Count(f.path(TodaysCopy), QStringLiteral("select count(*) from t_learn")), QStringLiteral("411"));
    }

    void backupThatCannotBeMadeIsTold()
    {
        // The backup folder leads elsewhere: no copy is written there, and the learner hears why.
        PortableFolder f;
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), f.path(QStringLiteral("db/backup"))));
        const auto r = Care(f);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("care-done")), qPrintable(r.err));
        QCOMPARE(r.out.count(QStringLiteral("box[Keyflow]")), 1);
        QVERIFY2(r.err.contains(messageLine(QStringLiteral(
                     "今日のバックアップを作れませんでした: このフォルダはシンボリックリンクなので使いません。"))),
            qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("　") + f.path(QStringLiteral("db/backup"))), qPrintable(r.err));
        QCOMPARE(Entries(elsewhere.path()), QStringList());
    }

private:
    static bool DailyBackupCheck(const QString& copy)
    {
        const Outcome checked = SQLite3FileIntegrity(copy);
        if (!checked.ok())
            qWarning("%s: %s", qPrintable(copy), qPrintable(checked.errorText));
        return checked.ok();
    }
};

QTEST_GUILESS_MAIN(tst_RecordsCare)
#include "tst_recordscare.moc"
