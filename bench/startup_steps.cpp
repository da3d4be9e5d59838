// Times each step of the program's start, in the program's order, up to the first paint of the
// practice window. It must run from the installed program folder (copy it beside bin/keyflow),
// since the checks look there.
//   bench_startup_steps   (one process per start; run it several times)
#include "clock.h"
#include "cueplayer.h"
#include "frmkf.h"
#include "messages.h"
#include "paths.h"
#include "recordsfile.h"
#include "runsaver.h"
#include "runtimefiles.h"
#include "singleinstance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <tuple>

using namespace keyflow;

int main(int argc, char** argv)
{
    QElapsedTimer total;
    total.start();
    QElapsedTimer step;
    step.start();
    const auto report = [&step](const char* name) {
        std::printf("%-36s %7.2f ms\n", name, step.nsecsElapsed() / 1e6);
        step.restart();
    };
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("keyflow"));
    static BoxMessageService boxes;
    setMessageService(&boxes);
    report("application object");
    // A lock of its own, so that a running copy of the program does not stop the benchmark.
    SingleInstance instance(QCoreApplication::applicationFilePath() + QStringLiteral(".bench"));
    instance.acquire();
    report("single-instance lock");
    if (!RuntimeFileProblem(DataRoot()).isEmpty())
        return 1;
    report("runtime files verified");
    SystemClock clock;
    SoundEffectCuePlayer cues;
    report("clock, cue player");
    frmKF window(clock, cues, boxes);
    report("practice window's controls");
    window.ChkFolders(QStringLiteral("db"));
    report("folder check");
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ja"), ProgramFolder()))
        QApplication::installTranslator(&translator);
    report("toolkit translation");
    window.SetUpFrame();
    report("frame");
    if (!LoadSqlite(QString()).ok())
        return 1;
    report("SQLite loaded");
    if (const Outcome opened = OpenRecords(DataRoot() + QStringLiteral("/db/kf.sqlite3")); !opened.ok()) {
        std::fprintf(stderr, "bench_startup_steps: %s\n", qPrintable(opened.errorText));
        return 1;
    }
    report("records opened, migrated, checked");
    // The start goes on whatever the side file holds; the step is timed all the same.
    std::ignore = StorePendingRuns();
    report("side file looked for");
    window.show();
    report("show (activation)");
    QTimer::singleShot(0, &window, [&] {
        report("first events (layout, paint)");
        std::printf("%-36s %7.2f ms\n", "total", total.nsecsElapsed() / 1e6);
        CloseRecords();
        std::fflush(stdout);
        std::_Exit(0);
    });
    return QApplication::exec();
}
