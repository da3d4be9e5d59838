// The letters and the graph on a long history: bench_graph [runs, default 100000].
//
// Fills a copy of the shipped database with the runs spread over the ten years that end "today",
// each with its letters, then times the storing of one more run with its letters, and the opening
// of the graph window (its questions, the window built by the module, shown and painted once) for
// 52 and 520 weeks. Exit status 1 when a target is missed.

#include "graphbuilder.h"
#include "graphmodule.h"
#include "graphquestions.h"
#include "historyfill.h"
#include "runs.h"
#include "sqliteaccess.h"
#include "sqlitebound.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace keyflow;

using keyflow::bench::CopyDatabase;
using keyflow::bench::Exec;

namespace {

const QDate Today(2024, 5, 7);
constexpr int Days = 3640;

PracticeRun MakeRun(int index, int count, quint32& seed)
{
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    static const QString targets[] = { QStringLiteral("A-P"), QStringLiteral("Q-Z"), QStringLiteral("A-Z") };
    const int day = static_cast<int>(static_cast<qint64>(index) * Days / count);
    const QString& target = targets[index % 3];
    const int first = target == targets[1] ? 17 : 1;
    const int last = target == targets[0] ? 16 : 26;
    PracticeRun run { NewRunId(),
        QDateTime(Today.addDays(day - Days + 1), QTime(8, 0).addSecs(static_cast<int>(next(50000)))), target,
        static_cast<qint32>(5 + next(40)), {} };
    for (int n = first; n <= last; ++n) {
        const int misses = next(10) == 0 ? 1 + static_cast<int>(next(3)) : 0;
        run.letters.append(
            { static_cast<char>('A' + n - 1), misses, n == first ? -1 : 120 + static_cast<int>(next(400)) });
    }
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;

    // A second argument keeps the filled database there; when it exists, a copy of it is used.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kf.sqlite3"));
    const QString kept = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool filled = !kept.isEmpty() && QFile::exists(kept);
    if ((filled ? !CopyDatabase(path, kept) : !CopyDatabase(path))
        || !LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok() || !OpenPracticeDb(path).ok())
        return 2;
    SetGraphModuleFolder(QStringLiteral(KEYFLOW_STAGE_DIR "/bin"));

    quint32 seed = 12345;
    QElapsedTimer fill;
    fill.start();
    // The store's own path, many runs to a transaction.
    qint64 letters = 0;
    QList<PracticeRun> batch;
    for (int i = 0; i < (filled ? 0 : count); ++i) {
        batch.append(MakeRun(i, count, seed));
        letters += batch.last().letters.size();
        if (batch.size() == 10000 || i == count - 1) {
            const Outcome stored = StorePracticeRuns(batch);
            if (!stored.ok()) {
                std::fprintf(stderr, "%s\n", qPrintable(stored.errorText));
                return 2;
            }
            batch.clear();
        }
    }
    std::printf("filled %d runs with %lld letters in %.1f s\n", count, static_cast<long long>(letters),
        fill.elapsed() / 1000.0);
    if (!kept.isEmpty() && !filled)
        QFile::copy(path, kept);

    // The program keeps its journal between writes from the end of its start-up on.
    KeepJournalBetweenWrites();
    bool ok = true;
    std::vector<double> store;
    for (int i = 0; i < 50; ++i) {
        // The learner's next runs, on the day after the history, one after the other.
        PracticeRun run = MakeRun(count - 1, count, seed);
        run.moment = QDateTime(Today.addDays(1), QTime(9, 0).addSecs(30 * i));
        run.target = QStringLiteral("A-Z");
        run.letters.clear();
        for (int n = 1; n <= 26; ++n)
            run.letters.append({ static_cast<char>('A' + n - 1), 0, n == 1 ? -1 : 200 });
        QElapsedTimer t;
        t.start();
        const Outcome stored = StorePracticeRuns({ run });
        store.push_back(t.nsecsElapsed() / 1e6);
        if (!stored.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(stored.errorText));
            return 2;
        }
    }
    // The same without letters: what the run's row alone costs, its commit included.
    std::vector<double> alone;
    for (int i = 0; i < 50; ++i) {
        PracticeRun run = MakeRun(count - 1, count, seed);
        run.moment = QDateTime(Today.addDays(1), QTime(12, 0).addSecs(30 * i));
        run.letters.clear();
        QElapsedTimer t;
        t.start();
        const Outcome stored = StorePracticeRuns({ run });
        alone.push_back(t.nsecsElapsed() / 1e6);
        if (!stored.ok())
            return 2;
    }
    std::printf("store a run without letters: median %.2f ms\n", Median(alone));
    const double storeMs = Median(store);
    std::printf("store an A-Z run with its 26 letters: median %.2f ms, worst %.2f ms (target 2 ms)\n", storeMs,
        *std::max_element(store.begin(), store.end()));
    ok = ok && storeMs < 2.0;

    if (qEnvironmentVariableIsSet("BENCH_STORE_ONLY"))
        return ok ? 0 : 1;
    QString error;
    const GraphFactory factory = LoadGraphModule(error);
    if (!factory) {
        std::fprintf(stderr, "graph module: %s\n", qPrintable(error));
        return 2;
    }
    QWidget parent;
    for (const auto& [weeks, target] : { std::pair { 52, 150.0 }, std::pair { 520, 400.0 } }) {
        std::vector<double> times;
        std::vector<double> loads;
        for (int repeat = 0; repeat < 5; ++repeat) {
            QElapsedTimer t;
            t.start();
            GraphNumbers numbers;
            const Outcome loaded = LoadGraphNumbers(Today.addDays(-(weeks * 7 - 1)), Today, numbers);
            if (!loaded.ok()) {
                std::fprintf(stderr, "%s\n", qPrintable(loaded.errorText));
                return 2;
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
        std::printf("open the graph for %d weeks: median %.0f ms (target %.0f ms), of which the questions %.0f ms\n",
            weeks, ms, target, Median(loads));
        ok = ok && ms < target;
    }
    ClosePracticeDb();
    return ok ? 0 : 1;
}
