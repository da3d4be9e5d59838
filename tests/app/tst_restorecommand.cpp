// The portable folder's restore command, `keyflow --restore [<backup file>]`, run as the real
// program from fixture portable folders.
#include "portablefolder.h"
#include "runs.h"
#include "sqliteaccess.h"
#include "sqlitefiles.h"
#include "storefixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace keyflow;
using namespace keyflow::test;

namespace {

const QString NewerCopy = QStringLiteral("db/backup/kf-20240506.sqlite3");
const QString OlderCopy = QStringLiteral("db/backup/kf-20240505.sqlite3");

qint64 Runs(const QString& db)
{
    return queryFile(db, QStringLiteral("select count(*) from t_learn")).value(1).toLongLong();
}

// The shipped database with `runs` runs, copied to each of the backups named.
void FillWithCopies(const PortableFolder& f, int runs, const QStringList& copies)
{
    QVERIFY(Open(f.db()));
    QList<PracticeRun> history;
    for (int i = 0; i < runs; ++i)
        history.append(DrillRun(QDateTime(QDate(2024, 5, 1), QTime(8, 0, 0).addSecs(i)), QStringLiteral("A-Z"), 30));
    QVERIFY(StorePracticeRuns(history).ok());
    ClosePracticeDb();
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("db/backup"))));
    for (const QString& copy : copies)
        QVERIFY(QFile::copy(f.db(), f.path(copy)));
}

} // namespace

class tst_RestoreCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(LoadSqliteLibraries(Stage + QStringLiteral("/bin")).ok()); }
    void cleanup() { ClosePracticeDb(); }

    void journalOfAStoreKilledMidCommit()
    {
        PortableFolder f;
        FillWithCopies(f, 50, { NewerCopy });
        // A program storing runs one after the other is killed outright until it leaves the journal
        // of a transaction that never ended beside the records.
        const QString journal = f.db() + QStringLiteral("-journal");
        qint64 committed = 0;
        bool hot = false;
        for (int attempt = 0; attempt < 40 && !hot; ++attempt) {
            QProcess child;
            child.start(StoreChild, { QStringLiteral("fill"), f.db(), QStringLiteral("100000") });
            QByteArray seen;
            QVERIFY(WaitForLine(child, QByteArray::number(5 + attempt % 7), seen));
            // The line is written after a commit: the kill lands somewhere in the transactions after it.
            QThread::usleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(20000)));
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            child.waitForFinished();
            seen += child.readAllStandardOutput();
            const QList<QByteArray> lines = seen.trimmed().split('\n');
            committed += lines.last().toLongLong();
            // A reader that may not write cannot roll such a journal back, and says so.
            hot = QFileInfo::exists(journal) && SQLite3FileIntegrity(f.db()).fault == Fault::ReadOnly;
        }
        QVERIFY2(hot, "no store was killed in the middle of its transaction");
        const QByteArray journalBytes = fileBytes(journal);

        const auto r = f.run(QStringLiteral("--restore"));
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("記録をバックアップから戻しました。\n\n　") + f.path(NewerCopy)),
            qPrintable(r.out + r.err));
        const QString aside = f.path(QStringLiteral("db/kf.set-aside-1.sqlite3"));
        QVERIFY2(r.out.contains(QStringLiteral("　") + aside), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("書きかけだった変更の記録もいっしょに移して")), qPrintable(r.out));
        QVERIFY(!r.out.contains(QStringLiteral("started")));

        // The copy in place, and no journal beside it that could be played into it.
        QVERIFY(!QFileInfo::exists(journal));
        QVERIFY(SQLite3FileIntegrity(f.db()).ok());
        QCOMPARE(ModeOf(f.db()), 0600);
        // The file set aside holds what was committed before the kill, its journal rolled back; every
        // run of it is in the restored records.
        QVERIFY(SQLite3FileIntegrity(aside).ok());
        const qint64 kept = Runs(aside);
        QVERIFY2(kept >= 50 + committed && kept <= 50 + committed + 40, qPrintable(QString::number(kept)));
        QCOMPARE(Runs(f.db()), kept);
        QVERIFY2(r.out.contains(QStringLiteral("バックアップのあとの記録 %1 件").arg(kept - 50)), qPrintable(r.out));
        QVERIFY(!journalBytes.isEmpty());
    }

    void namedBackup()
    {
        // Two copies, and a run since the newer: the older one, named, is the one restored, with the
        // runs of the file in place that it lacks.
        PortableFolder f;
        FillWithCopies(f, 3, { OlderCopy });
        FillWithCopies(f, 2, { NewerCopy });
        QVERIFY(Open(f.db()));
        QVERIFY(StoreRun(QDateTime(QDate(2024, 5, 7), QTime(9, 0, 0)), QStringLiteral("Q-Z"), 6));
        ClosePracticeDb();
        QProcess child;
        child.start(f.bin(QStringLiteral("keyflow_probe")), { QStringLiteral("--restore"), f.path(OlderCopy) });
        const auto r = PortableFolder::finish(child);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("記録をバックアップから戻しました。\n\n　") + f.path(OlderCopy)),
            qPrintable(r.out + r.err));
        QVERIFY2(r.out.contains(QStringLiteral("バックアップのあとの記録 3 件")), qPrintable(r.out));
        QVERIFY(QFileInfo::exists(f.path(QStringLiteral("db/kf.set-aside-1.sqlite3"))));
        QCOMPARE(Runs(f.db()), 6);
    }

    // Without a name, the copy that holds the newest runs is restored, not one named for a day that a
    // clock a year ahead showed.
    void newestCopyByWhatItHolds()
    {
        PortableFolder f;
        const QString ahead = QStringLiteral("db/backup/kf-20250506.sqlite3");
        FillWithCopies(f, 3, { ahead });
        FillWithCopies(f, 2, { NewerCopy });
        const auto r = f.run(QStringLiteral("--restore"));
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("記録をバックアップから戻しました。\n\n　") + f.path(NewerCopy)),
            qPrintable(r.out + r.err));
        QCOMPARE(Runs(f.db()), 5);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");
        QTest::newRow("while the program runs")
            << QStringLiteral("running") << QStringLiteral("このプログラムは多重起動できません。");
        QTest::newRow("no copy passes its check") << QStringLiteral(
            "damaged") << QStringLiteral("記録を戻せませんでした。検査に通るバックアップがありません。");
        QTest::newRow("an empty name") << QStringLiteral(
            "empty") << QStringLiteral("記録を戻せませんでした。バックアップのファイルの名前が空です。");
        QTest::newRow("a named file that is no backup") << QStringLiteral(
            "named") << QStringLiteral("記録を戻せませんでした。このファイルは練習の記録のバックアップではありません");
    }

    void refused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, words);
        PortableFolder f;
        FillWithCopies(f, 3, { NewerCopy });
        QProcess running;
        QStringList arguments { QStringLiteral("--restore") };
        if (kind == u"running") {
            f.start(running, QStringLiteral("--stay"));
            QVERIFY(running.waitForReadyRead(30000));
        } else if (kind == u"damaged") {
            QVERIFY(DamagePage(f.path(NewerCopy), 2));
        } else if (kind == u"empty") {
            arguments << QString();
        } else {
            const QString notes = f.path(QStringLiteral("notes.sqlite3"));
            QVERIFY(WriteFile(notes, QByteArray()));
            arguments << notes;
        }
        const QByteArray before = fileBytes(f.db());
        // The lock file aside, which the command makes when it may.
        QStringList entries = Entries(f.path(QStringLiteral("db")));
        entries.removeAll(QStringLiteral("keyflow.lock"));

        QProcess child;
        child.start(f.bin(QStringLiteral("keyflow_probe")), arguments);
        const auto r = PortableFolder::finish(child);
        if (running.state() != QProcess::NotRunning) {
            running.kill();
            running.waitForFinished();
        }
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(messageLine(words)), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        QCOMPARE(fileBytes(f.db()), before);
        QStringList after = Entries(f.path(QStringLiteral("db")));
        after.removeAll(QStringLiteral("keyflow.lock"));
        QCOMPARE(after, entries);
    }
};

QTEST_GUILESS_MAIN(tst_RestoreCommand)
#include "tst_restorecommand.moc"
