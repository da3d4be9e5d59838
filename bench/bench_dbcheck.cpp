// The start-up check of the database on a long history: bench_dbcheck [runs, default 100000].
//
// Fills a copy of the shipped database with the runs over ten years, their identities and letters
// and the day summaries, then times what start-up adds before the window appears: OpenRecords on a
// fresh connection (the file opened, its version read, the migrations it needs, the start-up check
// with its rolled-back write of a whole run, the journal kept), and the close, as each start does.
// For comparison it times SQLite's quick_check over the same file, and the storing of one run as a
// drill stores it on the connection OpenRecords leaves. Exit status 1 when the opening misses its
// target.

#include "historyfill.h"
#include "must.h"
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
using keyflow::bench::Must;

using keyflow::bench::CopyDatabase;

namespace {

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

    if (!OpenPracticeDb(db).ok() || !keyflow::bench::FillRuns(count) || !keyflow::bench::FillLetters())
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
        Must(OpenPracticeDb(db));
        ClosePracticeDb();
    });
    QStringList rows;
    const double quick = MedianMs(5, [&] {
        Must(OpenPracticeDb(db));
        Must(SQLite3Query(QStringLiteral("pragma quick_check"), rows));
        ClosePracticeDb();
    });
    if (!OpenRecords(db).ok())
        return 2;
    const QDateTime later(QDate(2025, 1, 1), QTime(8, 0));
    int i = 0;
    const double store = MedianMs(20, [&] {
        PracticeRun run { NewRunId(), later.addSecs(i++), QStringLiteral("A-Z"), 30, {} };
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            run.letters.append(LetterStroke { letter, 0, letter == 'A' ? -1 : 150 });
        Must(StorePracticeRuns({ run }));
    });
    CloseRecords();

    const double target = 5.0;
    const bool met = check <= target;
    std::printf(
        "OpenRecords + close              %8.2f ms   target %.0f ms  %s\n", check, target, met ? "ok" : "MISSED");
    std::printf("open + close alone               %8.2f ms\n", open);
    std::printf("open + pragma quick_check        %8.2f ms   (%s)\n", quick, qPrintable(rows.value(1)));
    std::printf("StorePracticeRuns, an A-Z run with its letters %8.2f ms\n", store);
    return met ? 0 : 1;
}
