// The record store on a long history: bench_store [runs, default 100000].
//
// Fills a copy of the shipped database with the runs spread evenly over ten years, in the order
// they would have been typed and through the store (identities and day summaries with them), and a
// second copy with only the first 1 000 of them. Times the questions of the records window (the
// first page of a day's runs, the day counts of a period, the summary's questions) on both, and the
// storing of one more run as a drill stores it, and checks the figures against the targets. Exit
// status 1 when a target is missed.

#include "daysummary.h"
#include "historyfill.h"
#include "must.h"
#include "recordpages.h"
#include "recordsfile.h"
#include "recordstore.h"
#include "runs.h"
#include "sqliteaccess.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace keyflow;
using keyflow::bench::Must;

using keyflow::bench::CopyDatabase;
using keyflow::bench::Exec;

namespace {

constexpr int Days = 3650;
const QDate FirstDay(2015, 1, 1);
const QString Targets[] = { QStringLiteral("A-P"), QStringLiteral("Q-Z"), QStringLiteral("A-Z") };

struct Run {
    QDateTime moment;
    QString target;
    qint32 seconds;
};

// Deterministic runs: day by day, spread over the hours of practice, with plausible times.
std::vector<Run> MakeRuns(int count)
{
    std::vector<Run> runs;
    runs.reserve(static_cast<size_t>(count));
    quint32 seed = 12345;
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int day = 0; day < Days; ++day) {
        const qint64 from = static_cast<qint64>(day) * count / Days;
        const qint64 to = static_cast<qint64>(day + 1) * count / Days;
        const qint64 onDay = to - from;
        for (qint64 j = 0; j < onDay; ++j) {
            const int secondOfDay = 8 * 3600 + static_cast<int>(j * 14 * 3600 / onDay) + static_cast<int>(next(60));
            const QString& target = Targets[(from + j) % 3];
            const qint32 seconds
                = target == Targets[2] ? 12 + static_cast<qint32>(next(50)) : 5 + static_cast<qint32>(next(20));
            runs.push_back({ QDateTime(FirstDay.addDays(day), QTime(0, 0).addSecs(secondOfDay)), target, seconds });
        }
    }
    return runs;
}

bool Fill(const QString& path, const std::vector<Run>& runs, size_t count)
{
    if (!OpenPracticeDb(path).ok())
        return false;
    QList<PracticeRun> batch;
    for (size_t i = 0; i < count; ++i)
        batch.append(PracticeRun { NewRunId(), runs[i].moment, runs[i].target, runs[i].seconds, {} });
    return StorePracticeRuns(batch).ok();
}

// Microseconds per call: the best of five rounds, each the mean over `calls` calls.
double Measure(int calls, const std::function<void(int)>& call)
{
    for (int i = 0; i < std::min(calls, 50); ++i)
        call(i);
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i)
            call(i);
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1000.0 / calls);
    }
    return best;
}

QString DayText(int day)
{
    return FirstDay.addDays(day).toString(u"yyyy/MM/dd");
}

int g_missed = 0;

void Report(const char* what, double micros, double targetMicros)
{
    const bool met = targetMicros <= 0 || micros <= targetMicros;
    if (!met)
        ++g_missed;
    if (targetMicros > 0)
        std::printf("%-52s %10.1f us   target %7.0f us  %s\n", what, micros, targetMicros, met ? "ok" : "MISSED");
    else
        std::printf("%-52s %10.1f us\n", what, micros);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1000, QByteArray(argv[1]).toInt()) : 100000;
    if (!LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok()) {
        std::fprintf(stderr, "bench_store: cannot load %s/bin/libsqlite3.so.0\n", KEYFLOW_STAGE_DIR);
        return 2;
    }
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.sqlite3"));
    const QString small = dir.filePath(QStringLiteral("small.sqlite3"));
    if (!dir.isValid() || !CopyDatabase(big) || !CopyDatabase(small)) {
        std::fprintf(stderr, "bench_store: cannot copy %s/db/kf.sqlite3\n", KEYFLOW_STAGE_DIR);
        return 2;
    }

    const std::vector<Run> runs = MakeRuns(count);
    QElapsedTimer fillTimer;
    fillTimer.start();
    if (!Fill(big, runs, runs.size()) || !Fill(small, runs, 1000))
        return 2;
    std::printf("filled %d runs over %d days (and a copy with the first 1000) in %.1f s\n", count, Days,
        static_cast<double>(fillTimer.elapsed()) / 1000.0);

    // The days that both databases hold whole, so that the day query returns the same rows in each.
    const int sharedDays = static_cast<int>(static_cast<qint64>(1000) * Days / count);
    QStringList dayTexts;
    for (int day = 0; day < Days; ++day)
        dayTexts.append(DayText(day));
    QStringList rows;
    // The first page of a day, as the records list reads it; a page holds more than a day's runs here.
    const auto page = [&rows](const QString& day) { Must(GetDayRecordsPage(day, PageStart {}, 128, rows)); };
    const auto dayQuery = [&](int i) { page(dayTexts[i % sharedDays]); };

    Must(OpenPracticeDb(small));
    const double daySmall = Measure(2000, dayQuery);
    Must(OpenPracticeDb(big));
    const double dayBig = Measure(2000, dayQuery);
    const double dayAnywhere = Measure(2000, [&](int i) { page(dayTexts[(i * 7919) % Days]); });
    page(DayText(0));
    const qsizetype runsOnDay = rows.size() - 1;

    QString best;
    QString bestDay;
    QString answer;
    Must(GetBestAZSeconds(best));
    Must(GetBestAZDate(best, bestDay));
    std::printf("\nat %d runs (%lld runs on a measured day; best A-Z time %s s on %s)\n", count,
        static_cast<long long>(runsOnDay), qPrintable(best), qPrintable(bestDay));
    Report("GetDayRecordsPage, first page (days of the 1000)", dayBig, 200);
    Report("GetDayRecordsPage, first page (any day)", dayAnywhere, 200);
    // The records window's day counts for a week, for 520 weeks and for the most it lists.
    std::vector<DayCount> counted;
    const QDate lastDay = FirstDay.addDays(Days - 1);
    for (const int weeks : { 1, 520, 5200 }) {
        const QDate from = lastDay.addDays(-(weeks * 7 - 1));
        const QByteArray what = QStringLiteral("GetDayCounts, %1 week%2").arg(weeks).arg(weeks > 1 ? "s" : "").toUtf8();
        Report(what.constData(),
            Measure(weeks > 1 ? 50 : 2000, [&](int) { Must(GetDayCounts(from, lastDay, counted)); }),
            weeks > 1 ? 5000 : 200);
    }
    Report("GetFirstRecordDate", Measure(2000, [&](int) { Must(GetFirstRecordDate(answer)); }), 200);
    for (const QString& target : Targets) {
        const QByteArray what = QStringLiteral("CountTargetRecords(%1)").arg(target).toUtf8();
        Report(what.constData(), Measure(50, [&](int) { Must(CountTargetRecords(target, answer)); }), 5000);
    }
    Report("GetBestAZSeconds", Measure(2000, [&](int) { Must(GetBestAZSeconds(answer)); }), 200);
    Report("GetBestAZDate", Measure(2000, [&](int) { Must(GetBestAZDate(best, answer)); }), 200);

    // Each run is its own transaction, synced to the disk, on the connection as the program opens it
    // (the journal kept between writes), with its letters as a drill gives them.
    ClosePracticeDb();
    if (!OpenRecords(big).ok())
        return 2;
    const QDateTime later(FirstDay.addDays(Days), QTime(12, 0));
    Report("StorePracticeRuns, an A-Z run with its letters",
        Measure(40,
            [&](int i) {
                PracticeRun run { NewRunId(), later.addSecs(i), Targets[2], 30, {} };
                for (char letter = 'A'; letter <= 'Z'; ++letter)
                    run.letters.append(LetterStroke { letter, 0, letter == 'A' ? -1 : 150 });
                Must(StorePracticeRuns({ run }));
            }),
        0);

    const double ratio = dayBig / daySmall;
    std::printf("\nday query at 1000 runs %.1f us, at %d runs %.1f us: ratio %.2f (target at most 2)  %s\n", daySmall,
        count, dayBig, ratio, ratio <= 2.0 ? "ok" : "MISSED");
    if (ratio > 2.0)
        ++g_missed;
    CloseRecords();
    return g_missed == 0 ? 0 : 1;
}
