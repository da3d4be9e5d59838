#include "keyflowmain.h"

#include "clock.h"
#include "cueplayer.h"
#include "frmkf.h"
#include "messages.h"
#include "modfunc.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QTranslator>

namespace keyflow {

int RunKeyflow(int argc, char** argv, MessageService* messages, const std::function<void()>& started)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("keyflow"));
    static BoxMessageService boxes;
    if (!messages)
        messages = &boxes;
    setMessageService(messages);

    SystemClock clock;
    SoundEffectCuePlayer cues;
    frmKF window(clock, cues, *messages);
    // Sound is loaded when the learner asks for it, so that the first cue does not wait for it.
    if (auto* sound = window.findChild<QCheckBox*>(QStringLiteral("chkSound"))) {
        QObject::connect(sound, &QCheckBox::toggled, &window, [&cues](bool on) {
            if (on)
                cues.prepare();
        });
    }
    window.StartupChecks();
    // The toolkit's own texts (standard buttons, context menus) in Japanese, from the verified file.
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ja"), ProgramFolder()))
        QApplication::installTranslator(&translator);
    window.SetUpFrame();
    window.OpenDatabase();
    window.show();
    if (started)
        QTimer::singleShot(0, &window, started);
    return QApplication::exec();
}

} // namespace keyflow
