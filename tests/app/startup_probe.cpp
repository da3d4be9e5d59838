// The program's real start-up with message boxes that need nobody to answer them: each message
// still goes to standard error, and every ending keeps its exit status. Tests copy this file into
// fixture program folders.
//   keyflow_probe            start, then end through the end button once the window is shown
//   keyflow_probe --stay     start and keep running
//   keyflow_probe --query    start, then ask the database for the first record date, then end
//   keyflow_probe --open-only   only load SQLite and open the database, as start-up does last
#include "childmessages.h"
#include "clock.h"
#include "cueplayer.h"
#include "frmkf.h"
#include "keyflowmain.h"
#include "messages.h"
#include "recordstore.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    static keyflow::test::NonBlockingMessages messages;
    if (std::strcmp(mode, "--open-only") == 0) {
        QApplication app(argc, argv);
        keyflow::setMessageService(&messages);
        keyflow::SystemClock clock;
        keyflow::SoundEffectCuePlayer cues;
        keyflow::frmKF window(clock, cues, messages);
        window.OpenDatabase();
        std::printf("opened\n");
        return 0;
    }
    // Once the event loop runs, the window is shown and start-up has passed.
    const auto started = [mode] {
        std::printf("started\n");
        std::fflush(stdout);
        if (std::strcmp(mode, "--query") == 0)
            std::printf("first=%s\n", qPrintable(keyflow::GetFirstRecordDate()));
        if (std::strcmp(mode, "--stay") == 0)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* end = w->findChild<QPushButton*>(QStringLiteral("cmdEnd")))
                end->click();
        }
    };
    return keyflow::RunKeyflow(argc, argv, &messages, started);
}
