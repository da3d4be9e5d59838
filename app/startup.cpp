// The start-up's checks before the window and the opening of the practice records.
#include "startup.h"

#include "appinfo.h"
#include "messages.h"
#include "paths.h"
#include "recordsfile.h"
#include "runsaver.h"
#include "runtimefiles.h"
#include "showrequest.h"
#include "singleinstance.h"

#include <QFileInfo>

namespace keyflow {

void StartupChecks(SingleInstance& instance)
{
    if (!instance.acquire()) {
        // Whoever started the program again is looking for its window: once the box is closed, the
        // copy that runs brings it to the front.
        const QString text = QStringLiteral("このプログラムは多重起動できません。");
        const QString title = QString::fromLatin1(AppTitle);
        WriteToStderr(title, text);
        messageService().show(nullptr, text, title);
        AskRunningCopyToShow(QFileInfo(instance.lockPath()).path());
        EndProgram(1);
    }
    VerifyRuntimeFiles(ProgramFolder());
}

QString OpenDatabase()
{
    if (const Outcome loaded = LoadSqlite(QString()); !loaded.ok())
        SilentEnd(
            loaded.errorText + (loaded.message.isEmpty() ? QString() : QStringLiteral(" (") + loaded.message + u')'));
    // A database that cannot keep a run is reported now, not after the learner has typed one.
    if (const Outcome opened = OpenRecords(DataRoot() + QStringLiteral("/db/kf.sqlite3")); !opened.ok())
        MessageAndEnd(opened.errorText);
    // The runs of an earlier failure are stored; what cannot be stored now waits, or is kept aside,
    // and never keeps the learner from practising.
    return StorePendingRuns();
}

} // namespace keyflow
