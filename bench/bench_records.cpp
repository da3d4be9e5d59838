// Opens the records window on databases of many runs and times the opening and the refills through
// the ">" button at week counts up to the largest, then scrolling the list to its end; it also reads
// what the longest list costs in memory. Usage:
//   bench_records [--repeat N] [--no-index] [--only 100k|1m-10y|1m-3y|1m-today]
//   --no-index  drops the shipped indexes of t_learn from each copy first, to show what they are worth.
// Exit status 1 when an opening or a refill misses its history's target.

#include "clock.h"
#include "frmrecord.h"
#include "historyfill.h"
#include "must.h"
#include "recordlines.h"
#include "sqliteaccess.h"
#include "weeksweep.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <vector>

using namespace keyflow;
using keyflow::bench::FixedClock;
using keyflow::bench::Median;
using keyflow::bench::Must;
using keyflow::bench::Settle;
using keyflow::bench::TimeWeekSweep;

namespace {

const QDate Today(2024, 5, 7);

void run(const QString& sql)
{
    const Outcome outcome = SQLite3Run(sql);
    if (!outcome.ok()) {
        std::fprintf(stderr, "bench_records: %s\n", qPrintable(outcome.errorText));
        std::exit(1);
    }
}

// The runs over the days that end today, then their summaries; the end of the benchmark when either
// fails.
void fill(int runs, int days)
{
    if (!keyflow::bench::FillSpreadRuns(runs, days, Today) || !keyflow::bench::FillSummaries())
        std::exit(1);
}

void dropIndexes()
{
    QStringList rows;
    const Outcome outcome = SQLite3Query(
        QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = 't_learn'"), rows);
    if (!outcome.ok()) {
        std::fprintf(stderr, "bench_records: %s\n", qPrintable(outcome.errorText));
        std::exit(1);
    }
    for (int k = 1; k < rows.size(); ++k)
        run(QStringLiteral("drop index ") + rows[k]);
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

struct Scenario {
    const char* name;
    int runs;
    int days;
    double targetMs; // for the opening and every refill
};

bool runScenario(const Scenario& scenario, int repeat, bool index)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kf.sqlite3"));
    if (!dir.isValid() || !keyflow::bench::CopyDatabase(path)) {
        std::fprintf(stderr, "bench_records: cannot copy the shipped database\n");
        return false;
    }
    Must(OpenPracticeDb(path));
    if (!index)
        dropIndexes();
    QElapsedTimer timer;
    timer.start();
    fill(scenario.runs, scenario.days);
    std::printf("\n== %s: %d runs over %d days%s (filled in %.1f s)\n", scenario.name, scenario.runs, scenario.days,
        index ? "" : ", no indexes", timer.elapsed() / 1000.0);

    const FixedClock clock(QDateTime(Today, QTime(10, 0)));
    const double target = scenario.targetMs;
    bool met = true;
    {
        std::vector<double> opens;
        for (int r = 0; r < repeat; ++r) {
            timer.restart();
            frmRecord window(clock);
            window.show();
            Settle(window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord")));
            opens.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double worst = *std::max_element(opens.begin(), opens.end());
        met = worst <= target;
        std::printf("open (construct, show, 1 week): median %.1f ms, worst %.1f ms\n", Median(opens), worst);
    }

    frmRecord window(clock);
    window.show();
    auto* week = window.findChild<QLineEdit*>(QStringLiteral("txtWeekNum"));
    auto* more = window.findChild<QPushButton*>(QStringLiteral("cmdInc_1"));
    auto* list = window.findChild<QAbstractItemView*>(QStringLiteral("lstRecord"));

    // The empty list is the base of the memory figure.
    week->setText(QStringLiteral("-1"));
    more->click();
    Settle(list);
    malloc_trim(0);
    const double emptyMiB = residentMiB();

    met = TimeWeekSweep(week, more, list, MaxWeekNumber, repeat, target) && met;
    malloc_trim(0);
    const double longMiB = residentMiB();
    std::printf("memory: empty list %.1f MiB, %d weeks %.1f MiB resident: %.1f MiB more\n", emptyMiB, MaxWeekNumber,
        longMiB, longMiB - emptyMiB);
    std::printf("target: the opening and every refill within %.0f ms: %s\n", target, met ? "met" : "MISSED");
    std::fflush(stdout);
    ClosePracticeDb();
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int repeat = 5;
    bool index = true;
    QString only;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--repeat" && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
        else if (args[i] == u"--no-index")
            index = false;
        else if (args[i] == u"--only" && i + 1 < args.size())
            only = args[++i];
    }
    if (!LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok()) {
        std::fprintf(stderr, "bench_records: cannot load SQLite\n");
        return 1;
    }
    // A long history of a steady learner; a million runs as densely as anyone could type them (about
    // 270 a day for ten years); the same million over three years, and all of it today.
    const Scenario scenarios[] = {
        { "100k", 100000, 520 * 7, 100 },
        { "1m-10y", 1000000, 3650, 150 },
        { "1m-3y", 1000000, 3 * 365, 150 },
        { "1m-today", 1000000, 1, 150 },
    };
    bool met = true;
    for (const Scenario& scenario : scenarios) {
        if (only.isEmpty() || only == QLatin1String(scenario.name))
            met = runScenario(scenario, repeat, index) && met;
    }
    return met ? 0 : 1;
}
