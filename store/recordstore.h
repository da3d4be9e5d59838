#pragma once

#include "practicerun.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace keyflow {

// The only code that knows the table t_learn. Every failure of the questions shows its text and
// ends the program.

// Stores one finished run in one transaction: its row of t_learn and the rows of its letters in
// t_key, all of them or none. A lock held by another
// process is waited out for about 2 s. Returns the error text (empty when stored) instead of
// ending the program: the text of the failed statement, then SQLite's own words on a line of
// their own (a lock gives "The database file is locked" alone).
QString StorePracticeRun(const PracticeRun& run);
// The same for several runs in one transaction. With skipStored a run whose row is already in
// t_learn is left out, so that storing the same runs again adds nothing.
QString StorePracticeRuns(const QList<PracticeRun>& runs, bool skipStored);

// Stores the run with a single insert; on a failure shows the error text of SQLite3NonQuery and
// ends the program.
void AddPracticeRecord(const QDateTime& moment, const QString& target, qint32 seconds);
QString GetResultValue(const QStringList& rows, int row, const QString& column);
void GetDayRecords(const QString& day, QStringList& rows);
QString GetFirstRecordDate();
QString CountTargetRecords(const QString& target);
QString GetBestAZSeconds();
QString GetBestAZDate(const QString& bestSeconds);

// The statement texts, exactly as they are run (lines end with CR LF).
QString AddPracticeRecordSql(const QDateTime& moment, const QString& target, qint32 seconds);
QString DayRecordsSql(const QString& day);
QString FirstRecordDateSql();
QString CountTargetRecordsSql(const QString& target);
QString BestAZSecondsSql();
QString BestAZDateSql(const QString& bestSeconds);
// How many rows of t_learn hold exactly this run's date, time, drill and seconds (column "n").
QString StoredRunCountSql(const PracticeRun& run);
// The column names of t_learn in their order (column "name"), and the names they must be.
QString PracticeColumnsSql();
QStringList PracticeColumns();
// Reads the newest run, so that a damaged table is found before the learner types.
QString NewestRunSql();

} // namespace keyflow
