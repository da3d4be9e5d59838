// Opening the practice records for the start, and closing them at the end.
#include "recordsfile.h"

#include "dbcheck.h"
#include "schema.h"
#include "sqliteaccess.h"

namespace keyflow {

Outcome LoadSqlite(const QString& folder)
{
    return LoadSqliteLibraries(folder);
}

Outcome OpenRecords(const QString& path)
{
    Outcome outcome = OpenPracticeDb(path);
    if (!outcome.ok())
        return outcome;
    // Nothing touches the tables before the file has the program's version; a file that is no
    // practice database at all is not migrated.
    outcome = CheckPracticeTable();
    if (outcome.ok())
        outcome = MigrationFailure(MigrateRecords());
    if (outcome.ok())
        outcome = CheckPracticeDb();
    if (!outcome.ok()) {
        ClosePracticeDb();
        return outcome;
    }
    // Every write from here on, a finished run's above all, overwrites one journal in place.
    KeepJournalBetweenWrites();
    return {};
}

void CloseRecords()
{
    ClosePracticeDb();
}

QString RecordsPath()
{
    return PracticeDbPath();
}

} // namespace keyflow
