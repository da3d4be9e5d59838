#pragma once

#include "practicerun.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace keyflow {

// The only code that knows the table t_learn. Every failure shows its text and ends the program.

void AddPracticeRecord(const QDateTime& moment, const QString& target, qint32 seconds);
// Stores the run's row of t_learn and the rows of its letters in t_key in one transaction: all of
// them, or none. Returns the error text of the first statement that failed, empty on success.
QString StorePracticeRun(const PracticeRun& run);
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

} // namespace keyflow
