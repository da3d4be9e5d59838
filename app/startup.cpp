// The start-up's checks before the window and the opening of the practice records.
#include "startup.h"

#include "messages.h"
#include "paths.h"
#include "recordsfile.h"
#include "runsaver.h"
#include "runtimefiles.h"
#include "singleinstance.h"

namespace keyflow {

void StartupChecks(SingleInstance& instance)
{
    if (!instance.acquire())
        MessageAndEnd(QStringLiteral("このプログラムは多重起動できません。"));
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
