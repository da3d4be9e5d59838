// The letters and the graph on long histories:
//   bench_graph [--only 100k|1m|sparse] [--keep DIR] [--store-only]
//   bench_graph --shots DIR
//
// Fills a copy of the shipped database with the runs of the ten years that end "today", each with
// its identity and its letters, and the day summaries; opens it as the program does; then times the
// storing of the learner's next runs (one A-Z run with its 26 letters per transaction, as a drill
// stores it, and the same without letters) and the opening of the graph window (its questions, the
// window built by the module, shown and painted once) for 52 and 520 weeks. The sparse history has a
// run every ten days, each drill once a month: at 520 weeks every day of a drill stands alone, the
// most breaks the best-time lines can have. --keep DIR keeps each
// filled history in DIR and works on a copy of it when it is there (the million runs take about a
// minute to fill). Exit status 1 when the graph misses its target or a store takes more than one
// transaction. --shots DIR instead writes the graph window of 6, 52 and 520 weeks of a varied history
// (the same every time) into DIR as PNG pictures, to be compared across changes.

#include "figures.h"
#include "fonts.h"
#include "graphbuilder.h"
#include "graphmodule.h"
#include "graphquestions.h"
#include "historyfill.h"
#include "recordsfile.h"
#include "runs.h"
#include "sqliteaccess.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

using namespace keyflow;

using keyflow::bench::CopyDatabase;
using keyflow::bench::Median;

namespace {

const QDate Today(2024, 5, 7);

struct Scenario {
    const char* name;
    int runs;
    double targetMs; // opening the graph, the median at each period
};

// SQLite's file change counter, which every committed write transaction moves on by one.
quint32 ChangeCounter(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return 0;
    const QByteArray bytes = file.read(4);
    if (bytes.size() != 4)
        return 0;
    return quint32(quint8(bytes[0])) << 24 | quint32(quint8(bytes[1])) << 16 | quint32(quint8(bytes[2])) << 8
        | quint32(quint8(bytes[3]));
}

// The learner's next A-Z run, on the day after the history; with its letters as a drill gives them.
PracticeRun NextRun(int i, bool letters)
{
    PracticeRun run { NewRunId(), QDateTime(Today.addDays(1), QTime(9, 0).addSecs(30 * i)), QStringLiteral("A-Z"),
        20 + i % 10, {} };
    for (char letter = 'A'; letters && letter <= 'Z'; ++letter)
        run.letters.append({ letter, letter == 'Q' ? 1 : 0, letter == 'A' ? -1 : 200 + (i * 7 + letter) % 90 });
    return run;
}

// Medians of 50 stores, each in its own transaction; false when one took more than one.
bool TimeStores(const QString& path, int from, bool letters, double& medianMs, double& worstMs)
{
    std::vector<double> times;
    bool single = true;
    for (int i = from; i < from + 50; ++i) {
        const PracticeRun run = NextRun(i, letters);
        const quint32 before = ChangeCounter(path);
        QElapsedTimer t;
        t.start();
        const Outcome stored = StorePracticeRuns({ run });
        times.push_back(t.nsecsElapsed() / 1e6);
        if (!stored.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(stored.errorText));
            return false;
        }
        single = single && ChangeCounter(path) - before == 1;
    }
    medianMs = Median(times);
    worstMs = *std::max_element(times.begin(), times.end());
    return single;
}

bool Fill(const QString& path, int runs)
{
    if (!OpenPracticeDb(path).ok())
        return false;
    const bool filled = keyflow::bench::FillRuns(runs, Today.addDays(-3649)) && keyflow::bench::FillLetters();
    ClosePracticeDb();
    return filled;
}

bool RunScenario(const Scenario& scenario, const QString& keep, bool storeOnly, GraphFactory factory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kf.sqlite3"));
    const QString kept
        = keep.isEmpty() ? QString() : QDir(keep).filePath(QStringLiteral("kf-%1.sqlite3").arg(scenario.name));
    QElapsedTimer fill;
    fill.start();
    if (!kept.isEmpty() && QFile::exists(kept)) {
        if (!CopyDatabase(path, kept))
            return false;
    } else if (!CopyDatabase(path) || !Fill(path, scenario.runs)) {
        return false;
    } else if (!kept.isEmpty()) {
        QFile::copy(path, kept);
    }
    std::printf("\n== %s: %d runs over ten years with their letters, %.0f MiB (ready in %.1f s)\n", scenario.name,
        scenario.runs, QFileInfo(path).size() / 1048576.0, fill.elapsed() / 1000.0);

    // Opened, migrated and checked as the program opens it, the journal kept between writes.
    const Outcome opened = OpenRecords(path);
    if (!opened.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.errorText));
        return false;
    }
    double withLetters = 0;
    double worst = 0;
    double alone = 0;
    double aloneWorst = 0;
    bool ok = TimeStores(path, 0, true, withLetters, worst);
    ok = TimeStores(path, 50, false, alone, aloneWorst) && ok;
    std::printf("store an A-Z run with its 26 letters: median %.2f ms, worst %.2f ms\n", withLetters, worst);
    std::printf("store a run without letters:          median %.2f ms, worst %.2f ms\n", alone, aloneWorst);
    std::printf("one transaction a store: %s\n", ok ? "yes" : "NO");

    if (!storeOnly) {
        QWidget parent;
        for (const int weeks : { 52, 520 }) {
            std::vector<double> times;
            std::vector<double> loads;
            for (int repeat = 0; repeat < 5; ++repeat) {
                QElapsedTimer t;
                t.start();
                GraphNumbers numbers;
                const Outcome loaded = LoadGraphNumbers(Today.addDays(-(weeks * 7 - 1)), Today, numbers);
                if (!loaded.ok()) {
                    std::fprintf(stderr, "%s\n", qPrintable(loaded.errorText));
                    return false;
                }
                const GraphData data = BuildGraphData(numbers);
                loads.push_back(t.nsecsElapsed() / 1e6);
                QDialog* graph = factory(data, &parent);
                graph->show();
                graph->grab();
                times.push_back(t.nsecsElapsed() / 1e6);
                delete graph;
            }
            const double ms = Median(times);
            const bool met = ms <= scenario.targetMs;
            std::printf("open the graph for %3d weeks: median %5.1f ms, worst %5.1f ms, of which the questions %5.1f "
                        "ms (target %.0f ms): %s\n",
                weeks, ms, *std::max_element(times.begin(), times.end()), Median(loads), scenario.targetMs,
                met ? "met" : "MISSED");
            ok = ok && met;
        }
    }
    CloseRecords();
    std::fflush(stdout);
    return ok;
}

// A learner's ten years as the eye meets them, the same at every call: from none to a dozen runs a
// day, days and whole months without practice, drills left for weeks, times that fall over the years.
bool FillVaried()
{
    std::uint64_t state = 20240507;
    const auto next = [&state](int below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(below));
    };
    QList<PracticeRun> runs;
    for (int day = 0; day < 3640; ++day) {
        const QDate date = Today.addDays(day - 3639);
        // A month off every seven, a week off now and then, the odd day without a run.
        if ((day / 30) % 7 == 3 || (day / 7) % 11 == 5 || next(6) == 0)
            continue;
        const int count = 1 + next(12);
        for (int i = 0; i < count; ++i) {
            const int drill = next(3);
            // Q-Z is left alone for two months of every five.
            if (drill == 1 && (day / 30) % 5 == 1)
                continue;
            static const char* const Targets[] = { "A-P", "Q-Z", "A-Z" };
            const int slowest = drill == 2 ? 60 : 30;
            const int seconds = std::max(2, slowest - slowest * day / 5000 - next(8));
            PracticeRun run { NewRunId(), QDateTime(date, QTime(8, 0).addSecs(600 * i + next(500))),
                QLatin1String(Targets[drill]), seconds, {} };
            const char first = drill == 1 ? 'Q' : 'A';
            const char last = drill == 0 ? 'P' : 'Z';
            for (char letter = first; letter <= last; ++letter)
                run.letters.append({ letter, next(40) < (letter % 7) ? 1 : 0, letter == first ? -1 : 150 + next(250) });
            runs.append(run);
        }
    }
    const Outcome stored = StorePracticeRuns(runs);
    if (!stored.ok())
        std::fprintf(stderr, "%s\n", qPrintable(stored.errorText));
    return stored.ok();
}

// The graph window of each period of the varied history, with the records window's fonts.
bool TakeShots(const QString& folder, GraphFactory factory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kf.sqlite3"));
    if (!CopyDatabase(path) || !OpenRecords(path).ok() || !FillVaried())
        return false;
    QWidget parent;
    bool ok = QDir().mkpath(folder);
    for (const int weeks : { 6, 52, 520 }) {
        GraphNumbers numbers;
        ok = LoadGraphNumbers(Today.addDays(-(weeks * 7 - 1)), Today, numbers).ok() && ok;
        GraphData data = BuildGraphData(numbers);
        data.textFont = JapaneseFont(FontRole::Gothic, 9.75);
        data.captionFont = QApplication::font();
        QDialog* graph = factory(data, &parent);
        graph->show();
        const QString file = QDir(folder).filePath(QStringLiteral("graph-%1w.png").arg(weeks));
        ok = graph->grab().save(file) && ok;
        std::printf("%s\n", qPrintable(file));
        delete graph;
    }
    CloseRecords();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString only;
    QString keep;
    QString shots;
    bool storeOnly = false;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--only" && i + 1 < args.size())
            only = args[++i];
        else if (args[i] == u"--keep" && i + 1 < args.size())
            keep = args[++i];
        else if (args[i] == u"--store-only")
            storeOnly = true;
        else if (args[i] == u"--shots" && i + 1 < args.size())
            shots = args[++i];
    }
    if (!LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok()) {
        std::fprintf(stderr, "bench_graph: cannot load SQLite\n");
        return 2;
    }
    SetGraphModuleFolder(QStringLiteral(KEYFLOW_STAGE_DIR "/bin"));
    GraphFactory factory = nullptr;
    if (const Outcome loaded = LoadGraphModule(factory); !loaded.ok()) {
        std::fprintf(stderr, "graph module: %s\n", qPrintable(loaded.errorText));
        return 2;
    }
    if (!shots.isEmpty())
        return TakeShots(shots, factory) ? 0 : 1;
    const Scenario scenarios[] = {
        { "100k", 100000, 100 },
        { "1m", 1000000, 200 },
        { "sparse", 365, 100 },
    };
    bool ok = true;
    for (const Scenario& scenario : scenarios) {
        if (only.isEmpty() || only == QLatin1String(scenario.name))
            ok = RunScenario(scenario, keep, storeOnly, factory) && ok;
    }
    return ok ? 0 : 1;
}
