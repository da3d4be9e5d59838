// The program's real start-up with message boxes that need nobody to answer them: each message
// still goes to standard error, and every ending keeps its exit status. Tests copy this file into
// fixture program folders.
//   keyflow_probe            start, then end through the end button once the window is shown
//   keyflow_probe --stay     start and keep running
//   keyflow_probe --behind   start, keep running with the window minimised behind another one, and
//                            print "front" each time the window comes back to the front (it is then
//                            sent behind again)
//   keyflow_probe --query    start, then ask the database for the first record date, then end
//   keyflow_probe --open-only   only load SQLite and open the database, as start-up does last
//   keyflow_probe --drill    start, wait for a line on standard input (so that a test can take
//                            the database's lock meanwhile), type the drill Q to Z (the last letter on 2024/05/07 at
//                            09:05:03, in 5 seconds), then end through the end button. A box that
//                            offers to try again prints "ask paints=<n>" (the paintings of the
//                            window since the last letter) and takes its answer, "retry" or
//                            "end", from a line of standard input; the clock then moves on by an
//                            hour, so that a run dated after the answer would show it.
//   keyflow_probe --care     start, wait until the records' checks and backup after the window are
//                            over, type the drill Q to Z as --drill does, print "care-done", then end
//                            through the end button. A box with two answers prints "choice" and takes
//                            its answer, "yes" or "no", from a line of standard input.
//   keyflow_probe --restore [<file>]   the program's restore command
// KEYFLOW_PROBE_LOCK_WAITS=<write ms>,<query ms> in the environment shortens the access layer's waits
// for another process's lock, for tests that hold one beyond every wait.
#include "childmessages.h"
#include "clock.h"
#include "cueplayer.h"
#include "frmkf.h"
#include "keyflowmain.h"
#include "messages.h"
#include "recordscare.h"
#include "recordstore.h"
#include "sqliteaccess.h"
#include "startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>

namespace {

class ProbeClock final : public keyflow::Clock {
public:
    double secondsSinceMidnight() const override { return seconds; }
    QDateTime now() const override { return moment; }
    double seconds = 0;
    QDateTime moment { QDate(2024, 5, 7), QTime(9, 5, 3) };
};

ProbeClock g_clock;
int g_paints = 0;

class ProbeMessages final : public keyflow::MessageService {
public:
    void show(QWidget* parent, const QString& text, const QString& title) override
    {
        m_plain.show(parent, text, title);
    }
    bool askRetry(QWidget*, const QString&, const QString&) override
    {
        std::printf("ask paints=%d\n", g_paints);
        std::fflush(stdout);
        char line[64] = {};
        const bool retry = std::fgets(line, sizeof line, stdin) && std::strncmp(line, "retry", 5) == 0;
        g_clock.moment = g_clock.moment.addSecs(3600);
        return retry;
    }
    bool askChoice(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        std::printf("choice\n");
        std::fflush(stdout);
        char line[64] = {};
        return std::fgets(line, sizeof line, stdin) && std::strncmp(line, "yes", 3) == 0;
    }

private:
    keyflow::test::NonBlockingMessages m_plain;
};

class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            ++g_paints;
        return QObject::eventFilter(watched, event);
    }
};

// Sends the practice window behind another window of the program, minimised, and says when it comes back
// to the front.
class BehindWatcher final : public QObject {
public:
    explicit BehindWatcher(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        m_other.setWindowTitle(QStringLiteral("other"));
        m_other.resize(200, 100);
        window->installEventFilter(this);
        sendBehind();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowActivate && m_behind) {
            m_behind = false;
            std::printf("front minimized=%d\n", m_window->isMinimized() ? 1 : 0);
            std::fflush(stdout);
            QTimer::singleShot(0, this, [this] { sendBehind(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void sendBehind()
    {
        m_window->showMinimized();
        m_other.show();
        m_other.activateWindow();
        QTimer::singleShot(0, this, [this] {
            m_behind = true;
            std::printf("behind active=%d\n", m_window->isActiveWindow() ? 1 : 0);
            std::fflush(stdout);
        });
    }

    QWidget* m_window;
    QWidget m_other;
    bool m_behind = false;
};

keyflow::frmKF* PracticeWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<keyflow::frmKF*>(w))
            return window;
    }
    return nullptr;
}

void TypeKey(keyflow::frmKF* window, int key)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && focus->window() == window ? focus : window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key).toLower()));
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(key).toLower()));
    QCoreApplication::sendEvent(target, &release);
}

void TypeQz()
{
    keyflow::frmKF* window = PracticeWindow();
    // The learner types into a window that is on the screen.
    QElapsedTimer waited;
    waited.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window->findChild<QPushButton*>(QStringLiteral("cmdQZ"))->click();
    static PaintCounter counter;
    qApp->installEventFilter(&counter);
    for (int i = 0; i < 10; ++i) {
        g_clock.seconds = 9 * 3600 + 5 * 60 - 2 + i * 5.0 / 9;
        if (i == 9)
            g_paints = 0;
        TypeKey(window, Qt::Key_Q + i);
    }
    std::printf("drill-done\n");
    std::fflush(stdout);
}

void TypeDrill()
{
    char go[16] = {};
    if (std::fgets(go, sizeof go, stdin))
        TypeQz();
}

void ClickEnd()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* end = w->findChild<QPushButton*>(QStringLiteral("cmdEnd")))
            end->click();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    const QList<QByteArray> waits = qgetenv("KEYFLOW_PROBE_LOCK_WAITS").split(',');
    if (waits.size() == 2)
        keyflow::SetLockWaits({ waits[0].toLongLong(), waits[1].toLongLong() });
    static ProbeMessages messages;
    if (std::strcmp(mode, "--open-only") == 0) {
        QApplication app(argc, argv);
        keyflow::setMessageService(&messages);
        keyflow::SystemClock clock;
        keyflow::SoundEffectCuePlayer cues;
        keyflow::frmKF window(clock, cues, messages);
        keyflow::OpenDatabase();
        std::printf("opened\n");
        return 0;
    }
    // Once the event loop runs, the window is shown and start-up has passed.
    const auto started = [mode] {
        std::printf("started\n");
        std::fflush(stdout);
        if (std::strcmp(mode, "--query") == 0) {
            QString first;
            const keyflow::Outcome asked = keyflow::GetFirstRecordDate(first);
            std::printf("first=%s\n", qPrintable(asked.ok() ? first : asked.errorText));
        }
        if (std::strcmp(mode, "--drill") == 0)
            TypeDrill();
        if (std::strcmp(mode, "--behind") == 0) {
            new BehindWatcher(PracticeWindow());
            return;
        }
        if (std::strcmp(mode, "--stay") == 0)
            return;
        if (std::strcmp(mode, "--care") == 0) {
            auto* care = PracticeWindow()->findChild<keyflow::RecordsCare*>();
            QObject::connect(care, &keyflow::RecordsCare::finished, care, [] {
                // What the care posted last is shown once this handler has returned.
                QTimer::singleShot(0, [] {
                    TypeQz();
                    std::printf("care-done\n");
                    std::fflush(stdout);
                    ClickEnd();
                });
            });
            return;
        }
        ClickEnd();
    };
    return keyflow::RunKeyflow(argc, argv, &messages, started, &g_clock);
}
