// The start-up's checks before the window and the opening of the practice records.
#include "startup.h"

#include "appinfo.h"
#include "messages.h"
#include "paths.h"
#include "privatefiles.h"
#include "recordsfile.h"
#include "runsaver.h"
#include "runtimefiles.h"
#include "showrequest.h"
#include "sidefilejudge.h"
#include "singleinstance.h"
#include "text.h"

#include <QDir>

#include <QFileInfo>

#include <system_error>
#include <tuple>

namespace keyflow {

void StartupChecks(SingleInstance& instance)
{
    if (!instance.acquire()) {
        // Whoever started the program again is looking for its window: once the box is closed, the
        // copy that runs brings it to the front.
        const QString text = QStringLiteral("このプログラムは多重起動できません。") + CrLf + CrLf + SecondCopyCause();
        const QString title = QString::fromLatin1(AppTitle);
        WriteToStderr(title, text);
        messageService().show(nullptr, text, title);
        AskRunningCopyToShow(QFileInfo(instance.lockPath()).path());
        EndProgram(1);
    }
}

namespace {

    // SQLite loaded and the records opened, brought to the program's version and checked.
    OpenedRecords OpenRecordsNow()
    {
        OpenedRecords records;
        records.tried = true;
        TightenRecordsFolders();
        records.loaded = LoadSqlite(QString());
        if (records.loaded.ok())
            records.opened = OpenRecords(DatabasePath(), &records.locked);
        return records;
    }

} // namespace

std::future<PreparedStart> PrepareStartMeanwhile()
{
    const auto prepare = [root = DataRoot()] {
        PreparedStart prepared;
        prepared.problem = RuntimeFileProblem(root);
        // A missing records folder ends the start when the window checks its folders; the records
        // are not opened here then.
        if (prepared.problem.isEmpty() && FolderExists(RecordsFolder()))
            prepared.records = OpenRecordsNow();
        return prepared;
    };
    try {
        return std::async(std::launch::async, prepare);
    } catch (const std::system_error&) {
        // No thread to be had: the same is done on the window's thread when the verdict is asked for.
        return std::async(std::launch::deferred, prepare);
    }
}

OpenedRecords EndUnlessVerified(std::future<PreparedStart>& prepared)
{
    PreparedStart start = prepared.get();
    if (!start.problem.isEmpty())
        MessageAndEnd(start.problem);
    return start.records;
}

QString SecondCopyCause()
{
    return QStringLiteral("同じフォルダから起動したKeyflowが、いま動いています。") + CrLf + CrLf + QStringLiteral("　")
        + QDir::cleanPath(DataRoot());
}

QString RecordsFolder()
{
    return DataRoot() + QStringLiteral("/db");
}

QString DatabasePath()
{
    return RecordsFolder() + QStringLiteral("/kf.sqlite3");
}

QString BackupFolder()
{
    return RecordsFolder() + QStringLiteral("/backup");
}

void TightenRecordsFolders()
{
    // A folder that is missing, or is not the learner's, is left as it is: the backup makes its own, and
    // opening the records says what is wrong.
    if (TightenFolder(RecordsFolder()).ok())
        std::ignore = TightenFolder(BackupFolder());
}

QStringList OpenDatabase(OpenedRecords opened)
{
    if (!opened.tried)
        opened = OpenRecordsNow();
    if (const Outcome& loaded = opened.loaded; !loaded.ok())
        SilentEnd(
            loaded.errorText + (loaded.message.isEmpty() ? QString() : QStringLiteral(" (") + loaded.message + u')'));
    // A database that cannot keep a run is reported now, not after the learner has typed one.
    if (!opened.opened.ok())
        MessageAndEnd(opened.opened.errorText);
    const QString& locked = opened.locked;
    QStringList notices;
    if (!locked.isEmpty())
        notices << locked;
    // The runs of an earlier failure are stored; what cannot be stored now waits, or is kept aside,
    // and never keeps the learner from practising. A Japanese drill is stored only as its input types
    // it.
    JudgeSideFileUnits(DataRoot());
    if (const Outcome pending = StorePendingRuns(); !pending.ok())
        notices << pending.errorText;
    return notices;
}

} // namespace keyflow
