// The records window's questions of the whole history, and the lookup of a column in result rows.
#pragma once

#include "outcome.h"

#include <QString>
#include <QStringList>

namespace keyflow {

// The records window's questions of the whole history, answered from t_learn by the statements below
// (the counts from the history's totals), and the lookup of a named column in query result rows. A
// failure returns its error text; the window shows it and ends the program.

// The value of the named column in row `row` (1 to n) of query result rows. A name that is not among
// the columns fails with "Error!", "  Cannot find col[name]" and "  cols=[element 0]".
Outcome GetResultValue(const QStringList& rows, int row, const QString& column, QString& value);

// The earliest ymd, or the empty text when there is no run.
Outcome GetFirstRecordDate(QString& firstYmd);
// The number of runs of the drill (t_learn's rows with a day) in decimal, "0" when there is none.
Outcome CountTargetRecords(const QString& target, QString& count);
// The smallest sec of the "A-Z" runs, or the empty text.
Outcome GetBestAZSeconds(QString& bestSeconds);
// The earliest ymd among the "A-Z" runs of exactly that time, or the empty text. Anything but the
// decimal text of a whole number stays out of the statement and finds no day.
Outcome GetBestAZDate(const QString& bestSeconds, QString& bestYmd);

// The statement texts, exactly as they are run (lines end with CR LF).
QString FirstRecordDateSql();
QString BestAZSecondsSql();
QString BestAZDateSql(const QString& bestSeconds);

} // namespace keyflow
