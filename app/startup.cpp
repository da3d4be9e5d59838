// The start-up's checks before the window and the opening of the practice records.
#include "startup.h"

#include "dbcheck.h"
#include "frmkf.h"
#include "keytable.h"
#include "messages.h"
#include "paths.h"
#include "runsaver.h"
#include "runtimefiles.h"
#include "singleinstance.h"
#include "sqliteaccess.h"

namespace keyflow {

void StartupChecks(SingleInstance& instance)
{
    if (!instance.acquire())
        MessageAndEnd(QStringLiteral("このプログラムは多重起動できません。"));
    VerifyRuntimeFiles(ProgramFolder());
}

void OpenDatabase(frmKF&, MessageService& messages)
{
    if (LoadSqliteLibraries(QString()) != 0)
        SilentEnd(QStringLiteral("SQLiteのライブラリを読み込めません: ") + ProgramFolder()
            + QStringLiteral("/libsqlite3.so.0"));
    OpenPracticeDb(DataRoot() + QStringLiteral("/db/kf.sqlite3"));
    // A database that cannot keep a run is reported now, not after the learner has typed one.
    const QString problem = CheckPracticeDb();
    if (!problem.isEmpty()) {
        ClosePracticeDb();
        MessageAndEnd(problem);
    }
    // Every write from here on, a finished run's above all, overwrites one journal in place.
    KeepJournalBetweenWrites();
    // A database from before the letters were kept gets their table; its runs stay as they are. A
    // database that cannot take it starts as before: the first store that fails says why.
    EnsureKeyTable();
    StorePendingRuns(nullptr, messages);
}

} // namespace keyflow
