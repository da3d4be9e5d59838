// The daily backup of a long history: bench_backup [runs, default 100000].
//
// Fills a copy of the shipped database with the runs and the letters of every run, then makes the
// day's copy from the event loop as the program does, while a zero-time timer stands for the
// practice window's events. Prints how long the copy took, in how many steps, the longest step and
// the longest wait of the timer (what a key press could have waited at worst).
// bench_backup --fill <db> [runs] only fills that database (for the launch benchmark).

#include "backup.h"
#include "historyfill.h"
#include "must.h"
#include "sqliteaccess.h"
#include "sqlitefiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace keyflow;
using namespace keyflow::bench;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--fill") {
        if (!LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok()
            || !OpenPracticeDb(QString::fromLocal8Bit(argv[2])).ok())
            return 2;
        return FillRuns(argc > 3 ? QByteArray(argv[3]).toInt() : 100000) && FillLetters() ? 0 : 2;
    }
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("kf.sqlite3"));
    if (!LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok() || !CopyDatabase(db)
        || !OpenPracticeDb(db).ok())
        return 2;
    if (!FillRuns(runs) || !FillLetters())
        return 2;

    DailyBackup backup(db, dir.filePath(QStringLiteral("backup")), QDate(2026, 12, 18));
    QElapsedTimer total;
    QElapsedTimer sinceTick;
    qint64 longestWaitNs = 0;
    int ticks = 0;
    QTimer practice;
    QObject::connect(&practice, &QTimer::timeout, [&] {
        longestWaitNs = std::max(longestWaitNs, sinceTick.nsecsElapsed());
        sinceTick.restart();
        ++ticks;
    });
    bool made = false;
    QObject::connect(&backup, &DailyBackup::finished, [&](bool ok) {
        made = ok;
        // A little longer, so that a wait at the very end is measured too.
        QTimer::singleShot(100, &QCoreApplication::quit);
    });
    total.start();
    sinceTick.start();
    practice.start(0);
    QTimer::singleShot(0, &backup, &DailyBackup::start);
    QCoreApplication::exec();
    const double ms = static_cast<double>(total.nsecsElapsed()) / 1e6;

    QElapsedTimer check;
    check.start();
    Must(SQLite3FileIntegrity(db));
    std::printf("integrity_check of the database alone: %lld ms\n", check.elapsed());
    std::printf("%d runs with their letters, database %.1f MiB: copy %s in %.0f ms\n", runs,
        QFileInfo(db).size() / 1048576.0, made ? "made and checked" : "NOT made", ms);
    std::printf("the event loop ran %d times meanwhile; its longest wait was %.2f ms\n", ticks,
        static_cast<double>(longestWaitNs) / 1e6);
    return made ? 0 : 1;
}
