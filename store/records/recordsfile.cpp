// Opening the practice records for the start, and closing them at the end.
#include "recordsfile.h"

#include "dbcheck.h"
#include "schema.h"
#include "sqliteaccess.h"
#include "sqlitefiles.h"
#include "text.h"

#include <tuple>

namespace keyflow {

namespace {

    // Another program holds the file locked beyond every wait, so that SQLite cannot read its
    // version: the header still says it. A file at the program's version is practised in, with the
    // first run to tell whether it can be stored; one that needs a migration cannot have it now.
    Outcome VersionUnderLock(const QString& path)
    {
        int version = 0;
        if (const Outcome read = SQLite3FileUserVersion(path, version); !read.ok()) {
            return Outcome::failure(Fault::Locked,
                QStringLiteral("ほかのプログラムが記録のファイルを使っているため、記録のファイルの版を確かめられません"
                               "（%1）。ほかのプログラムを終えてから、もう一度起動してください。")
                        .arg(read.errorText)
                    + PathParagraph(path));
        }
        if (version == SchemaVersion)
            return {};
        if (version > SchemaVersion || version < 0)
            return VersionRefused(version);
        return Outcome::failure(Fault::Locked,
            QStringLiteral(
                "記録のファイルをこの版のKeyflowの形に変える必要がありますが、ほかのプログラムが記録のファイル"
                "を使っているため変えられません（ファイルの版 %1、このプログラムの版 %2）。ほかのプログラムを"
                "終えてから、もう一度起動してください。ファイルには何も書き込んでいません。")
                    .arg(version)
                    .arg(SchemaVersion)
                + PathParagraph(path));
    }

} // namespace

Outcome LoadSqlite(const QString& folder)
{
    return LoadSqliteLibraries(folder);
}

Outcome OpenRecords(const QString& path, QString* notice)
{
    Outcome outcome = OpenPracticeDb(path);
    if (!outcome.ok())
        return outcome;
    // Nothing touches the tables before the file has the program's version; a file that is no
    // practice database at all is not migrated.
    outcome = CheckPracticeTable();
    bool locked = outcome.fault == Fault::Locked;
    if (locked)
        outcome = VersionUnderLock(path);
    else if (outcome.ok())
        outcome = MigrationFailure(MigrateRecords());
    if (outcome.fault == Fault::Locked && !locked) {
        locked = true;
        outcome = VersionUnderLock(path);
    }
    if (outcome.ok() && !locked) {
        outcome = CheckPracticeDb();
        locked = outcome.fault == Fault::Locked;
        if (locked)
            outcome = {};
    }
    if (!outcome.ok()) {
        ClosePracticeDb();
        return outcome;
    }
    // Every write from here on, a finished run's above all, overwrites one journal in place; where
    // SQLite will not keep it, each write makes and removes its own, as safe and a little slower.
    std::ignore = KeepJournalBetweenWrites();
    if (locked && notice) {
        *notice = QStringLiteral("ほかのプログラムが記録のファイルを使っているため、起動のときの確認を終えられません"
                                 "でした。練習はできます。記録を保存できないときは、保存待ちのファイルに残します。")
            + PathParagraph(path);
    }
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

bool RecordsAreOpen()
{
    return PracticeDbIsOpen();
}

} // namespace keyflow
