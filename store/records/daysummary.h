// The day summaries of runs and letters, kept with the runs, and the day counts read from them.
#pragma once

#include "outcome.h"
#include "practicerun.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace keyflow {

// The day summaries: for each day the runs of each drill with its best time, and each letter's
// count, misses and time, kept in the transaction that stores or deletes a run, so that a period is
// answered from as many rows as it has days.

// The statements that make the summaries anew from t_learn and t_key; the runs counted are those
// SummedRunsWhere() admits, the ones of a real drill and day form.
QStringList DaySummaryBuildSql();
QString SummedRunsWhere();

// Adds a stored run to its day.
Outcome AddToDaySummaries(const PracticeRun& run);
// Takes the letters of the run with that row id out of its day, before they are deleted.
Outcome TakeLettersFromDay(qint64 rowId, const QString& ymd);
// Takes one run of the drill out of its day, after its row is deleted; the day's best time is taken
// again from the runs that are left.
Outcome TakeRunFromDay(const QString& ymd, const QString& target);

// The summaries and the history's totals made anew from the runs and letters, for a history whose
// summaries no longer agree with it (rows written by another program); runs in the caller's transaction.
Outcome RebuildDaySummaries();
// Whether the summaries hold as many runs and letters as the tables and the totals agree with both, on
// the practice connection, or in the file at the path on a read-only connection of its own (for a
// thread other than the window's: the count reads the whole history).
Outcome DaySummariesAgree(bool& agree);
Outcome DaySummariesAgreeIn(const QString& file, bool& agree);
// Compares the summaries with the tables and, when they disagree, makes them anew in a transaction of
// their own; `rebuilt` says whether it did. A comparison that cannot be made now (a lock, a damaged
// page) is left to a later start; only a rebuild that fails is a failure.
Outcome MendDaySummaries(bool& rebuilt);

// The runs of every day from `from` to `to` that holds any, oldest first.
struct DayCount {
    QDate day;
    qint64 runs = 0;
};
Outcome GetDayCounts(const QDate& from, const QDate& to, std::vector<DayCount>& days);

} // namespace keyflow
