// The start-up check of the practice database: the tables' shapes, a read, and a write rolled back.
#include "dbcheck.h"

#include "faulttext.h"
#include "lockretry.h"
#include "runs.h"
#include "schema.h"
#include "sqliteaccess.h"
#include "sqlitebound.h"
#include "sqlitefiles.h"
#include "text.h"
#include "wordruns.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QTime>

namespace keyflow {

namespace {

    Outcome Failure(Fault fault, const Outcome& cause = {})
    {
        Outcome shown = cause;
        shown.fault = fault;
        return Outcome::failure(fault, RecordsFailureText(shown, PracticeDbPath()), cause.message);
    }

    // A reading failure that is not the file's kind says it is damaged.
    Fault ReadingFault(Fault fault)
    {
        return fault == Fault::Other ? Fault::Damaged : fault;
    }

    // The shapes: reading the schema also finds a file that is no database or whose first pages are
    // damaged. An empty file is an empty database, without the tables. A lock is reported as it is.
    Outcome CheckShapes(const std::vector<TableShape>& tables)
    {
        for (const TableShape& table : tables) {
            QStringList columns;
            Outcome outcome = RetryWhileLocked([&] { return TableColumns(table.name, columns); });
            if (outcome.fault == Fault::Locked)
                return outcome;
            if (!outcome.ok())
                return Failure(ReadingFault(outcome.fault), outcome);
            if (columns != table.columns) {
                Outcome shape;
                shape.errorText = columns.isEmpty() ? QStringLiteral("表 %1 がありません。").arg(table.name)
                                                    : QStringLiteral("表 %1 の形が違います（%2）。")
                                                          .arg(table.name, columns.join(QStringLiteral(", ")));
                return Failure(Fault::NotADatabase, shape);
            }
        }
        return {};
    }

    // A run of each kind as a drill writes it, with every letter and a kana unit.
    PendingRuns ProbeRuns()
    {
        const QDateTime moment(QDate(2000, 1, 1), QTime(0, 0, 0));
        PracticeRun run { QStringLiteral("check-run"), moment, QStringLiteral("A-Z"), 0, {} };
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            run.letters.append(LetterStroke { letter, 0, letter == 'A' ? -1 : 0 });
        WordRun word { QStringLiteral("check-word"), moment, QStringLiteral("check"), 1, 1, 1, 0, 0,
            { KanaStroke { 0, 0, QStringLiteral("あ"), QStringLiteral("a"), 0, -1 } } };
        return { { run }, { word } };
    }

    // The tables' shapes, a read of the newest run, and a write of a run as a drill writes it in a
    // transaction that is always rolled back (the journal needs room and a writable folder, as a
    // real run does): the whole run with its letters and a romaji drill, or the row of t_learn alone.
    Outcome CheckTables(const std::vector<TableShape>& tables, bool wholeRuns)
    {
        Outcome outcome = CheckShapes(tables);
        if (!outcome.ok())
            return outcome;

        outcome = RetryWhileLocked([] {
            return SQLite3QueryBound(
                QStringLiteral("select ymd, hns, target, sec from t_learn order by rowid desc limit 1"), {},
                [](const SqlRow&) {});
        });
        if (outcome.fault == Fault::Locked)
            return outcome;
        if (!outcome.ok())
            return Failure(ReadingFault(outcome.fault), outcome);

        if (PracticeDbIsReadOnly())
            return Failure(Fault::ReadOnly);

        outcome = RetryWhileLocked([wholeRuns] {
            SqlTransaction transaction;
            if (!transaction.began().ok())
                return transaction.began();
            const PendingRuns probe = ProbeRuns();
            const PracticeRun& run = probe.runs.first();
            if (!wholeRuns)
                return SQLite3Run(AddPracticeRecordSql(run.moment, run.target, run.seconds));
            Outcome written = AddPracticeRun(run);
            if (written.ok())
                written = AddWordRun(probe.wordRuns.first());
            return written;
        });
        if (outcome.ok())
            return {};
        if (outcome.fault == Fault::Locked)
            return outcome;
        // A table that refuses a run the program writes is not the program's table.
        return Failure(outcome.fault == Fault::Other ? Fault::NotADatabase : outcome.fault, outcome);
    }

    // A whole-file check that meets a writer is tried again this often, and given up after a while.
    constexpr unsigned long CheckRetryMs = 200;
    constexpr qint64 CheckGiveUpMs = 60000;

} // namespace

Outcome CheckWholeFile(const QString& path)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        Outcome check = SQLite3FileIntegrity(path, true);
        if (check.fault == Fault::Damaged)
            check = SQLite3FileIntegrity(path, false);
        // A lock, or the journal of a write under way that a reader without locks may not roll back.
        const bool passesWithTime = check.fault == Fault::Locked || check.fault == Fault::ReadOnly;
        if (!passesWithTime || waited.elapsed() >= CheckGiveUpMs)
            return check;
        QThread::msleep(CheckRetryMs);
    }
}

Outcome MigrationFailure(const Outcome& outcome)
{
    // The migrations' own refusals say what they found; any other failure is said as a check would.
    if (outcome.ok() || outcome.fault == Fault::Newer || outcome.fault == Fault::NotADatabase)
        return outcome;
    return Failure(ReadingFault(outcome.fault), outcome);
}

Outcome CheckPracticeDb()
{
    return CheckTables(CurrentTables(), true);
}

Outcome CheckPracticeTable()
{
    return CheckTables({ CurrentTables().front() }, false);
}

} // namespace keyflow
