// The drill of the weakest keys on a long history: from choosing 苦手なキー in the romaji window's
// list until the drill's first word is painted, the start clicked in between, on a copy of the
// shipped database holding 100 000 Japanese drills stored as the window stores them; and the miss
// rates' question alone. Usage:
//   bench_weakest [--repeat N] [--drills N]
// Exit status 1 when a round misses the target.
#include "clock.h"
#include "figures.h"
#include "frmromaji.h"
#include "historyfill.h"
#include "messages.h"
#include "must.h"
#include "silentcues.h"
#include "sqliteaccess.h"
#include "worddrillfill.h"
#include "wordruns.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace keyflow;
using keyflow::bench::Median;
using keyflow::bench::Must;
using keyflow::bench::SilentCues;

namespace {

constexpr double TargetMs = 30;

// The moment a watched widget is first painted after `armed`.
class PaintWatch final : public QObject {
public:
    bool armed = false;
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (armed && event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repeat = 11;
    int drills = 100000;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--repeat")
            repeat = std::max(1, args[++i].toInt());
        else if (args[i] == u"--drills")
            drills = std::max(1, args[++i].toInt());
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kf.sqlite3"));
    if (!dir.isValid() || !keyflow::bench::CopyDatabase(path)
        || !LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok()) {
        std::fprintf(stderr, "bench_weakest: cannot copy the shipped database or load SQLite\n");
        return 1;
    }
    Must(OpenPracticeDb(path));
    const QDate today = QDate::currentDate();
    QElapsedTimer timer;
    timer.start();
    if (!keyflow::bench::FillWordDrills(drills, 3650, today))
        return 1;
    std::printf("%d Japanese drills over ten years (stored in %.1f s)\n", drills, timer.elapsed() / 1000.0);

    std::vector<double> rates;
    for (int r = 0; r < repeat; ++r) {
        MissRates read;
        timer.restart();
        Must(LoadWeakSpots(read));
        rates.push_back(timer.nsecsElapsed() / 1e6);
    }

    SystemClock clock;
    SilentCues cues;
    BoxMessageService messages;
    std::vector<double> chosen;
    std::vector<double> painted;
    bool met = true;
    for (int r = 0; r < repeat; ++r) {
        frmRomaji window(clock, cues, messages, QStringLiteral(KEYFLOW_STAGE_DIR), false);
        window.show();
        QApplication::processEvents();
        auto* list = window.findChild<QComboBox*>(QStringLiteral("cmbList"));
        auto* start = window.findChild<QPushButton*>(QStringLiteral("cmdStart"));
        // The word's line, whatever widget draws it.
        auto* word = window.findChild<QWidget*>(QStringLiteral("lblWord"));
        // Another list first, so that choosing the weakest keys is a change, as the learner makes it.
        const int weakest = list->findText(QStringLiteral("苦手なキー"));
        list->setCurrentIndex(weakest == 0 ? 1 : 0);
        emit list->activated(list->currentIndex());
        QApplication::processEvents();
        PaintWatch watch;
        word->installEventFilter(&watch);

        timer.restart();
        list->setCurrentIndex(weakest);
        emit list->activated(weakest);
        chosen.push_back(timer.nsecsElapsed() / 1e6);
        watch.armed = true;
        start->click();
        while (!watch.painted)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double ms = timer.nsecsElapsed() / 1e6;
        painted.push_back(ms);
        met = met && window.drillRunning() && ms <= TargetMs;
    }
    std::printf("the miss rates read: median %.2f ms\n", Median(rates));
    std::printf("苦手なキー chosen, its notice shown: median %.2f ms\n", Median(chosen));
    std::printf("苦手なキー chosen → first word painted: median %.1f ms, worst %.1f ms\n", Median(painted),
        *std::max_element(painted.begin(), painted.end()));
    std::printf("target: within %.0f ms: %s\n", TargetMs, met ? "met" : "MISSED");
    ClosePracticeDb();
    return met ? 0 : 1;
}
