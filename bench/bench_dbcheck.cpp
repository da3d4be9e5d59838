// The start-up check of the database on a long history: bench_dbcheck [runs, default 100000].
//
// Fills a copy of the shipped database with the runs, then times what start-up adds before the
// window appears: opening the file and CheckPracticeDb on a fresh connection, as each start does.
// For comparison it times SQLite's quick_check over the same file, and the storing of one run as a
// drill stores it. Exit status 1 when the check misses its target.

#include "historyfill.h"
#include "recordsfile.h"
#include "runs.h"
#include "sqliteaccess.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace keyflow;

using keyflow::bench::CopyDatabase;
using keyflow::bench::Exec;

namespace {

const QString Targets[] = { QStringLiteral("A-P"), QStringLiteral("Q-Z"), QStringLiteral("A-Z") };

// Milliseconds per call: the median of the calls.
double MedianMs(int calls, const std::function<void()>& call)
{
    std::vector<double> times;
    for (int i = 0; i < calls; ++i) {
        QElapsedTimer timer;
        timer.start();
        call();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1000, QByteArray(argv[1]).toInt()) : 100000;
    if (!LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok()) {
        std::fprintf(stderr, "bench_dbcheck: cannot load %s/bin/libsqlite3.so.0\n", KEYFLOW_STAGE_DIR);
        return 2;
    }
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("kf.sqlite3"));
    if (!dir.isValid() || !CopyDatabase(db))
        return 2;

    if (!OpenPracticeDb(db).ok() || !Exec(QStringLiteral("begin")))
        return 2;
    const QDateTime first(QDate(2015, 1, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        // About 27 runs a day over ten years.
        const QDateTime moment = first.addDays(i / 27).addSecs((i % 27) * 1800);
        if (!Exec(AddPracticeRecordSql(moment, Targets[i % 3], 5 + i % 50)))
            return 2;
    }
    if (!Exec(QStringLiteral("commit")) || !keyflow::bench::FillSummaries())
        return 2;
    ClosePracticeDb();
    std::printf("%d runs, %.1f MB\n", count, static_cast<double>(QFileInfo(db).size()) / 1e6);

    Outcome problem;
    // What each start does: the file opened, its version read, and the checks.
    const double check = MedianMs(50, [&] {
        problem = OpenRecords(db);
        CloseRecords();
    });
    if (!problem.ok()) {
        std::fprintf(stderr, "bench_dbcheck: %s\n", qPrintable(problem.errorText));
        return 2;
    }
    const double open = MedianMs(50, [&] {
        OpenPracticeDb(db);
        ClosePracticeDb();
    });
    QStringList rows;
    const double quick = MedianMs(5, [&] {
        OpenPracticeDb(db);
        SQLite3Query(QStringLiteral("pragma quick_check"), rows);
        ClosePracticeDb();
    });
    OpenPracticeDb(db);
    int i = 0;
    const double store = MedianMs(20, [&] {
        PracticeRun run { NewRunId(), first.addDays(4000).addSecs(i++), Targets[2], 30, {} };
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            run.letters.append(LetterStroke { letter, 0, letter == 'A' ? -1 : 150 });
        StorePracticeRuns({ run });
    });
    ClosePracticeDb();

    const double target = 5.0;
    const bool met = check <= target;
    std::printf(
        "OpenRecords + close              %8.2f ms   target %.0f ms  %s\n", check, target, met ? "ok" : "MISSED");
    std::printf("open + close alone               %8.2f ms\n", open);
    std::printf("open + pragma quick_check        %8.2f ms   (%s)\n", quick, qPrintable(rows.value(1)));
    std::printf("StorePracticeRuns, an A-Z run    %8.2f ms\n", store);
    return met ? 0 : 1;
}
