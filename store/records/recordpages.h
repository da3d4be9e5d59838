// One page of a day's runs at a time, for the records list.
#pragma once

#include "outcome.h"

#include <QString>
#include <QStringList>

namespace keyflow {

// One page of a day's runs at a time, so that a long listing costs what is shown rather than the
// history.

// Where a page starts: at a position among the day's runs, or just after or just before a known run.
struct PageStart {
    enum Kind { At, FromEnd, After, Before } kind = At;
    qint64 offset = 0; // At: the number of runs skipped from the first; FromEnd: from the last
    QString hns; // After and Before: the time and row id of the known run
    QString rowId;
};

// Query result rows with the columns ymd, hns, target, sec and rid (the run's row id) for up to
// `limit` runs of the day in time order (runs of the same second in the order they were stored),
// starting as `start` says. The rows are in time order for every kind of start. A failure closes
// the connection.
Outcome GetDayRecordsPage(const QString& day, const PageStart& start, int limit, QStringList& rows);

// The statement text, exactly as it is run (lines end with CR LF).
QString DayRecordsPageSql(const QString& day, const PageStart& start, int limit);

} // namespace keyflow
