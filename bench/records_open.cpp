// The records window opened in the program as it runs: the program's own start (RunKeyflow) from the
// installed folder, then a click on 記録 a moment after the window shows, timed until the records
// list has been painted. It must run from the installed program folder (copy it beside bin/keyflow),
// since the start looks there. Usage:
//   bench_records_open                           one start, prints "opened <ms>"
//   bench_records_open --fill <db> <runs> <days>  fills that database first (see records_open.sh)
#include "historyfill.h"
#include "keyflowmain.h"
#include "sqliteaccess.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace keyflow;

namespace {

// Runs over the `days` days that end today, as bench_records fills its copies; then the summaries and
// totals made from them.
int Fill(const char* path, int runs, int days)
{
    if (!LoadSqliteLibraries(QString()).ok() || !OpenPracticeDb(QString::fromLocal8Bit(path)).ok())
        return 1;
    const bool filled
        = keyflow::bench::FillSpreadRuns(runs, days, QDate::currentDate()) && keyflow::bench::FillSummaries();
    ClosePracticeDb();
    return filled ? 0 : 1;
}

// The records list's first paint after the click, and the window closed once it is done.
class PaintWatch final : public QObject {
public:
    QElapsedTimer clock;
    double paintedMs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
        if (paintedMs < 0 && event->type() == QEvent::Paint && view
            && view->objectName() == QLatin1String("lstRecord")) {
            QTimer::singleShot(0, view, [this, view] {
                paintedMs = clock.nsecsElapsed() / 1e6;
                view->window()->close();
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--fill") == 0) {
        QCoreApplication app(argc, argv);
        return Fill(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    }
    PaintWatch watch;
    return RunKeyflow(argc, argv, nullptr, [&watch] {
        // A learner clicks a moment after the window shows, before the records' care starts.
        QTimer::singleShot(300, [&watch] {
            QPushButton* open = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!open)
                    open = top->findChild<QPushButton*>(QStringLiteral("cmdOpenFfmRecord"));
            }
            if (!open)
                std::_Exit(2);
            qApp->installEventFilter(&watch);
            watch.clock.start();
            open->click();
            std::printf("opened %.2f\n", watch.paintedMs);
            std::fflush(stdout);
            std::_Exit(watch.paintedMs < 0 ? 3 : 0);
        });
    });
}
