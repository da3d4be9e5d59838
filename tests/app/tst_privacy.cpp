// The learner's records are theirs alone: a start closes an install that others could read, and
// another local user then can neither read the records nor hold them locked.
#include "portablefolder.h"
#include "runs.h"
#include "sqliteaccess.h"
#include "storefixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace keyflow;
using namespace keyflow::test;

class tst_Privacy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(LoadSqliteLibraries(Stage + QStringLiteral("/bin")).ok()); }
    void cleanup() { ClosePracticeDb(); }

    void startTightensAnOpenInstall()
    {
        // An install from before the records were kept private: everything readable by everyone.
        PortableFolder f;
        QTemporaryDir elsewhere;
        const QString db = f.path(QStringLiteral("db"));
        const QString backup = f.path(QStringLiteral("db/backup"));
        const QString copy = f.path(QStringLiteral("db/backup/kf-20240506.sqlite3"));
        const QString kept = f.path(QStringLiteral("db/kf-unstored-runs.kept-1.json"));
        const QString outside = elsewhere.filePath(QStringLiteral("theirs.txt"));
        QVERIFY(QDir().mkpath(backup));
        QVERIFY(QFile::copy(f.db(), copy));
        QVERIFY(WriteFile(kept, "{}"));
        QVERIFY(WriteFile(outside, "x"));
        QVERIFY(QFile::link(outside, f.path(QStringLiteral("db/link.txt"))));
        for (const QString& folder : { db, backup })
            QVERIFY(SetMode(folder, 0755));
        for (const QString& file : { f.db(), copy, kept, outside })
            QVERIFY(SetMode(file, 0644));
        QString nobodys;
        if (::geteuid() == 0) {
            nobodys = f.path(QStringLiteral("db/nobodys.txt"));
            QVERIFY(WriteFile(nobodys, "x"));
            QVERIFY(SetMode(nobodys, 0644));
            QVERIFY(::chown(QFile::encodeName(nobodys).constData(), NobodyId, NogroupId) == 0);
        }

        const auto r = f.run();
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(QStringLiteral("started")), qPrintable(r.err));
        QCOMPARE(ModeOf(db), 0700);
        QCOMPARE(ModeOf(backup), 0700);
        QCOMPARE(ModeOf(f.db()), 0600);
        QCOMPARE(ModeOf(copy), 0600);
        QCOMPARE(ModeOf(kept), 0600);
        QCOMPARE(ModeOf(f.lockFile()), 0600);
        // No link is followed, and another user's file is theirs.
        QCOMPARE(ModeOf(outside), 0644);
        if (!nobodys.isEmpty())
            QCOMPARE(ModeOf(nobodys), 0644);
    }

    void othersCannotHoldTheRecords()
    {
        if (::geteuid() != 0)
            QSKIP("another user is needed: the test runs as root and gives the child to nobody");
        // The records were readable by everyone: a read transaction of another user's would keep every
        // run from being stored. Once a start has closed them, that user cannot open them at all.
        PortableFolder f;
        f.openToEveryone();
        QVERIFY(SetMode(f.path(QStringLiteral("db")), 0755));
        const auto r = f.run();
        QCOMPARE(r.status, 0);

        QProcess reader;
        reader.start(
            StoreChild, { QStringLiteral("read"), QStringLiteral("--as-nobody"), f.db(), QStringLiteral("8000") });
        QVERIFY(reader.waitForStarted());
        QByteArray seen;
        while (!seen.contains("reading") && !seen.contains("error") && reader.waitForReadyRead(10000))
            seen += reader.readAllStandardOutput();
        QVERIFY2(!seen.contains("reading"), seen.constData());
        QVERIFY2(seen.contains("error"), seen.constData());

        QVERIFY(Open(f.db()));
        const Outcome stored
            = StorePracticeRuns({ DrillRun(QDateTime(QDate(2024, 5, 7), QTime(9, 0, 0)), QStringLiteral("A-Z"), 30) });
        QVERIFY2(stored.ok(), qPrintable(stored.errorText));
        reader.kill();
        reader.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(tst_Privacy)
#include "tst_privacy.moc"
