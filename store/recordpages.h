#pragma once

#include <QString>
#include <QStringList>

namespace keyflow {

// The record store's questions for a long listing: how many runs each day of a period holds, and one
// page of a day's runs at a time, so that a listing costs what is shown rather than the history.
// Every failure shows its text and ends the program, as the other questions do.

// Query result rows with the columns ymd and cnt: one row per day from firstDay to lastDay (both
// "yyyy/mm/dd", real dates) that holds runs, in ymd order.
void GetDayCounts(const QString& firstDay, const QString& lastDay, QStringList& rows);

// Where a page starts: at a position among the day's runs, or just after or just before a known run.
struct PageStart {
    enum Kind { At, FromEnd, After, Before } kind = At;
    qint64 offset = 0; // At: the number of runs skipped from the first; FromEnd: from the last
    QString hns; // After and Before: the time and row id of the known run
    QString rowId;
};

// Query result rows with the columns ymd, hns, target, sec and rid (the run's row id) for up to
// `limit` runs of the day in time order (runs of the same second in the order they were stored),
// starting as `start` says. The rows are in time order for every kind of start. A page is read while
// the list is painted, where no message box may open: a failure is returned as the store's error
// text (the connection is then closed), for the caller to show and end the program with.
bool GetDayRecordsPage(const QString& day, const PageStart& start, int limit, QStringList& rows, QString& errorText);

// The statement texts, exactly as they are run (lines end with CR LF).
QString DayCountSql();
QString DayCountsSql();
// The first (last false) or last day that holds runs between ?1 and ?2.
QString PeriodEdgeSql(bool last);
QString DayRecordsPageSql(const QString& day, const PageStart& start, int limit);

} // namespace keyflow
