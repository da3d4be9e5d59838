// The program's entry: the start-up in its order, the practice window and the event loop.
#include "keyflowmain.h"

#include "appinfo.h"
#include "backup.h"
#include "clock.h"
#include "cueplayer.h"
#include "fonts.h"
#include "frmkf.h"
#include "messages.h"
#include "paths.h"
#include "showrequest.h"
#include "singleinstance.h"
#include "startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QTranslator>

namespace keyflow {

int RunKeyflow(
    int argc, char** argv, MessageService* messages, const std::function<void()>& started, const Clock* clock)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("keyflow"));
    static BoxMessageService boxes;
    if (!messages)
        messages = &boxes;
    setMessageService(messages);

    SingleInstance instance(DataRoot() + QStringLiteral("/db/keyflow.lock"));
    StartupChecks(instance);
    SystemClock systemClock;
    const Clock& time = clock ? *clock : systemClock;
    SoundEffectCuePlayer cues;
    frmKF window(time, cues, *messages);
    window.ChkFolders(QStringLiteral("db"));
    // The toolkit's own texts (standard buttons, context menus) in Japanese, from the verified file.
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ja"), ProgramFolder()))
        QApplication::installTranslator(&translator);
    window.SetUpFrame();
    const QString notice = OpenDatabase();
    window.show();
    // A copy refused later asks this one to bring the window to the front.
    const ShowRequests showRequests(QFileInfo(instance.lockPath()).path(), &window);
    // Without a Japanese font every text is a row of boxes: the learner is told what to install, and
    // practises meanwhile.
    if (!JapaneseFontInstalled()) {
        const QString missing = NoJapaneseFontText();
        WriteToStderr(QString::fromLatin1(AppTitle), missing);
        QTimer::singleShot(0, &window,
            [&window, messages, missing] { messages->show(&window, missing, QString::fromLatin1(AppTitle)); });
    }
    // What the start has to tell the learner is shown once, over the window.
    if (!notice.isEmpty()) {
        WriteToStderr(QString::fromLatin1(AppTitle), notice);
        QTimer::singleShot(0, &window,
            [&window, messages, notice] { messages->show(&window, notice, QString::fromLatin1(AppTitle)); });
    }
    // The day's backup starts a second after the window is up, and is made while the learner practises.
    QTimer::singleShot(1000, &window, [&time, &window] { StartDailyBackup(&window, time.now().date()); });
    if (started)
        QTimer::singleShot(0, &window, started);
    return QApplication::exec();
}

} // namespace keyflow
