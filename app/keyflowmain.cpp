// The program's entry: the start-up in its order, the practice window and the event loop.
#include "keyflowmain.h"

#include "appinfo.h"
#include "clock.h"
#include "cueplayer.h"
#include "fonts.h"
#include "frmkf.h"
#include "lockretry.h"
#include "messages.h"
#include "notices.h"
#include "paths.h"
#include "recordscare.h"
#include "restorecommand.h"
#include "showrequest.h"
#include "singleinstance.h"
#include "startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <cstring>

namespace keyflow {

int RunKeyflow(
    int argc, char** argv, MessageService* messages, const std::function<void()>& started, const Clock* clock)
{
    // The restore is a command without a window: it needs no display.
    if (argc > 1 && std::strcmp(argv[1], "--restore") == 0)
        return RunRestoreCommand(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("keyflow"));
    // A write that waits out another program's lock repaints the windows, so that none looks frozen,
    // and handles nothing else.
    SetRecordsLockWait([] {
        // The start's own thread opens the records while the window is being built: it has no window
        // to repaint.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            return;
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->isVisible())
                shown->repaint();
        }
    });
    static BoxMessageService boxes;
    if (!messages)
        messages = &boxes;
    setMessageService(messages);

    // What the start has to tell the learner waits here until the window can show it.
    Notices notices;
    SingleInstance instance(RecordsFolder() + QStringLiteral("/keyflow.lock"));
    StartupChecks(instance);
    std::future<PreparedStart> prepared = PrepareStartMeanwhile();
    SystemClock systemClock;
    const Clock& time = clock ? *clock : systemClock;
    SoundEffectCuePlayer cues;
    frmKF window(time, cues, *messages);
    const OpenedRecords records = EndUnlessVerified(prepared);
    window.ChkFolders(QStringLiteral("db"));
    notices.post(instance.notice());
    // The toolkit's own texts (standard buttons, context menus) in Japanese, from the verified file.
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ja"), ProgramFolder()))
        QApplication::installTranslator(&translator);
    window.SetUpFrame();
    // The records, opened meanwhile, are checked and their waiting runs stored before the window
    // shows: a start that cannot keep a run ends with its message while no window is up.
    for (const QString& notice : OpenDatabase(records))
        notices.post(notice);
    window.show();
    window.setNotices(&notices);
    // A copy refused later asks this one to bring the window to the front.
    const ShowRequests showRequests(QFileInfo(instance.lockPath()).path(), &window);
    // Without a Japanese font every text is a row of boxes: the learner is told what to install, and
    // practises meanwhile.
    if (!JapaneseFontInstalled())
        notices.post(NoJapaneseFontText());
    // A second after the window is up the records are checked and the day's backup is made, while
    // the learner practises.
    auto* care = new RecordsCare(DatabasePath(), BackupFolder(), time, notices, &window);
    care->setObjectName(QStringLiteral("recordsCare"));
    QTimer::singleShot(1000, care, &RecordsCare::start);
    if (started)
        QTimer::singleShot(0, &window, started);
    return QApplication::exec();
}

} // namespace keyflow
