// The cost of key handling through the real event path of the practice window (offscreen), the
// time from a posted press to the paint of the pushed key box, and the demonstration's pace.
#include "clock.h"
#include "figures.h"
#include "frmkf.h"
#include "historyfill.h"
#include "messages.h"
#include "recordsfile.h"
#include "silentcues.h"
#include "sqliteaccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace keyflow;

using keyflow::bench::Median;
using keyflow::bench::SilentCues;

namespace {

class PaintWatch final : public QObject {
public:
    QElapsedTimer* clock = nullptr;
    qint64 paintedAt = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paintedAt < 0)
            paintedAt = clock->nsecsElapsed();
        return false;
    }
};

void post(QEvent::Type type, int letter)
{
    QWidget* target = QApplication::focusWidget();
    const auto key = static_cast<Qt::Key>(Qt::Key_A + letter);
    QCoreApplication::postEvent(target, new QKeyEvent(type, key, Qt::NoModifier, QString(QChar(u'a' + letter))));
}

// Delivers the posted key events only: repaints wait for the next frame, as in the event loop.
void deliverKeys()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::KeyPress);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::KeyRelease);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("kf.sqlite3"));
    if (!keyflow::bench::CopyDatabase(db) || !LoadSqliteLibraries(QStringLiteral(KEYFLOW_STAGE_DIR "/bin")).ok()
        || !OpenRecords(db).ok())
        return 1;

    SystemClock clock;
    SilentCues cues;
    BoxMessageService messages;
    frmKF window(clock, cues, messages);
    window.SetUpFrame();
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();

    const int Pairs
        = qEnvironmentVariableIntValue("BENCH_PAIRS") > 0 ? qEnvironmentVariableIntValue("BENCH_PAIRS") : 26000;
    QElapsedTimer timer;

    // Keys while choosing: the press animation only.
    timer.start();
    for (int i = 0; i < Pairs; ++i) {
        post(QEvent::KeyPress, i % 26);
        post(QEvent::KeyRelease, i % 26);
        deliverKeys();
    }
    const double choosingUs = timer.nsecsElapsed() / 1000.0 / (2.0 * Pairs);

    // Whole A-Z drills typed 1000 times: judging, and storing each finished run.
    // The press of Z also stores the run: it is timed on its own.
    auto* az = window.findChild<QPushButton*>(QStringLiteral("cmdAZ"));
    qint64 judgingNs = 0;
    qint64 completingNs = 0;
    timer.restart();
    const int drills = Pairs / 26;
    for (int drill = 0; drill < drills; ++drill) {
        az->click();
        for (int letter = 0; letter < 26; ++letter) {
            const qint64 t0 = timer.nsecsElapsed();
            post(QEvent::KeyPress, letter);
            deliverKeys();
            const qint64 t1 = timer.nsecsElapsed();
            post(QEvent::KeyRelease, letter);
            deliverKeys();
            const qint64 t2 = timer.nsecsElapsed();
            (letter == 25 ? completingNs : judgingNs) += t1 - t0;
            judgingNs += t2 - t1;
        }
        QCoreApplication::processEvents(); // one frame's painting per drill, not timed
    }
    const double typingUs = judgingNs / 1000.0 / (2.0 * Pairs - drills);
    const double completingUs = completingNs / 1000.0 / drills;

    // From a posted press to the next paint of the pushed box.
    std::vector<double> paintMs;
    for (int i = 0; i < 200; ++i) {
        const int letter = i % 26;
        auto* box = window.findChild<QLineEdit*>(QStringLiteral("txtKey_%1").arg(letter));
        PaintWatch watch;
        watch.clock = &timer;
        box->installEventFilter(&watch);
        timer.restart();
        post(QEvent::KeyPress, letter);
        while (watch.paintedAt < 0 && timer.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        paintMs.push_back(watch.paintedAt / 1e6);
        box->removeEventFilter(&watch);
        post(QEvent::KeyRelease, letter);
        QCoreApplication::processEvents();
    }

    // The demonstration's ticks over a whole run.
    std::vector<double> tickErrorMs;
    qint64 last = -1;
    QObject::connect(window.timer(), &QTimer::timeout, [&] {
        const qint64 now = timer.nsecsElapsed();
        if (last >= 0)
            tickErrorMs.push_back(std::abs((now - last) / 1e6 - 350.0));
        last = now;
    });
    window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    timer.restart();
    window.findChild<QPushButton*>(QStringLiteral("cmdDemo"))->click();
    while (window.timer()->isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    std::printf(
        "key handling while choosing : %8.2f us per key event (%d presses and releases)\n", choosingUs, 2 * Pairs);
    std::printf(
        "key handling in A-Z drills  : %8.2f us per key event judged (%d events)\n", typingUs, 2 * Pairs - drills);
    std::printf(
        "completing press of Z       : %8.2f us each, storing the run included (%d drills)\n", completingUs, drills);
    std::printf("posted press to paint       : median %.2f ms, worst %.2f ms (200 presses)\n", Median(paintMs),
        *std::max_element(paintMs.begin(), paintMs.end()));
    std::printf("demonstration tick          : median error %.2f ms, worst %.2f ms from 350 ms (%zu intervals)\n",
        Median(tickErrorMs), *std::max_element(tickErrorMs.begin(), tickErrorMs.end()), tickErrorMs.size());
    CloseRecords();
    return 0;
}
