// Opens the records window's page of the Japanese drills on databases of many drills stored through
// the store as the romaji window stores them, and times the page's opening (from the click on
// 日本語 until its lines are laid out and painted), its refills through the ">" button up to the
// largest week count, then scrolling the list to its end; and each of the page's questions alone.
// Usage:
//   bench_wordrecords [--repeat N] [--only 100k|100k-today]
// Exit status 1 when an opening or a refill misses its target.

#include "clock.h"
#include "daytext.h"
#include "frmrecord.h"
#include "historyfill.h"
#include "must.h"
#include "recordlines.h"
#include "sqliteaccess.h"
#include "weeksweep.h"
#include "worddrillfill.h"
#include "wordrecords.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace keyflow;
using keyflow::bench::FixedClock;
using keyflow::bench::Median;
using keyflow::bench::Must;
using keyflow::bench::Settle;
using keyflow::bench::TimeWeekSweep;

namespace {

const QDate Today(2024, 5, 7);

// The page's questions alone, at one week and at the largest week count.
void timeQuestions(int repeat)
{
    QElapsedTimer timer;
    for (const int weeks : { 1, MaxWeekNumber }) {
        const QDate from = Today.addDays(-(weeks * 7 - 1));
        std::vector<double> counts;
        std::vector<double> summaries;
        std::vector<double> pages;
        for (int r = 0; r < repeat; ++r) {
            std::vector<WordDayCount> days;
            timer.restart();
            Must(GetWordDayCounts(from, Today, days));
            counts.push_back(timer.nsecsElapsed() / 1e6);
            WordSummary summary;
            timer.restart();
            Must(LoadWordSummary(from, Today, summary));
            summaries.push_back(timer.nsecsElapsed() / 1e6);
            std::vector<WordDrill> drills;
            timer.restart();
            Must(GetWordDayPage(YmdText(Today), 0, false, 64, drills));
            pages.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("questions, %d weeks: day counts %.2f ms, summary %.2f ms, today's first page %.3f ms\n", weeks,
            Median(counts), Median(summaries), Median(pages));
    }
}

struct Scenario {
    const char* name;
    int drills;
    int days;
    double targetMs; // for the opening and every refill
};

bool runScenario(const Scenario& scenario, int repeat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kf.sqlite3"));
    if (!dir.isValid() || !keyflow::bench::CopyDatabase(path)) {
        std::fprintf(stderr, "bench_wordrecords: cannot copy the shipped database\n");
        return false;
    }
    Must(OpenPracticeDb(path));
    QElapsedTimer timer;
    timer.start();
    if (!keyflow::bench::FillWordDrills(scenario.drills, scenario.days, Today))
        return false;
    std::printf("\n== %s: %d Japanese drills over %d days (stored in %.1f s)\n", scenario.name, scenario.drills,
        scenario.days, timer.elapsed() / 1000.0);
    timeQuestions(repeat);

    const FixedClock clock(QDateTime(Today, QTime(10, 0)));
    bool met = true;
    {
        std::vector<double> opens;
        for (int r = 0; r < repeat; ++r) {
            frmRecord window(clock);
            window.show();
            QApplication::processEvents();
            auto* japanese = window.findChild<QRadioButton*>(QStringLiteral("optPage_1"));
            timer.restart();
            japanese->click();
            Settle(window.findChild<QAbstractItemView*>(QStringLiteral("lstWordRecord")));
            opens.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double worst = *std::max_element(opens.begin(), opens.end());
        met = worst <= scenario.targetMs;
        std::printf("page opened (日本語 clicked, 1 week): median %.1f ms, worst %.1f ms\n", Median(opens), worst);
    }

    frmRecord window(clock);
    window.show();
    window.findChild<QRadioButton*>(QStringLiteral("optPage_1"))->click();
    auto* week = window.findChild<QLineEdit*>(QStringLiteral("txtWeekNum"));
    auto* more = window.findChild<QPushButton*>(QStringLiteral("cmdInc_1"));
    auto* list = window.findChild<QAbstractItemView*>(QStringLiteral("lstWordRecord"));
    met = TimeWeekSweep(week, more, list, MaxWeekNumber, repeat, scenario.targetMs) && met;
    std::printf("target: the opening and every refill within %.0f ms: %s\n", scenario.targetMs, met ? "met" : "MISSED");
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
    QString only;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--repeat" && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
        else if (args[i] == u"--only" && i + 1 < args.size())
            only = args[++i];
    }
    if (!LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok()) {
        std::fprintf(stderr, "bench_wordrecords: cannot load SQLite\n");
        return 1;
    }
    // A steady learner's ten years (27 drills a day), and all of them today.
    const Scenario scenarios[] = {
        { "100k", 100000, 3650, 100 },
        { "100k-today", 100000, 1, 100 },
    };
    bool met = true;
    for (const Scenario& scenario : scenarios) {
        if (only.isEmpty() || only == QLatin1String(scenario.name))
            met = runScenario(scenario, repeat) && met;
    }
    return met ? 0 : 1;
}
