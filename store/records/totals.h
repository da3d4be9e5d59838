// The whole history's totals, kept with the runs: the runs of each drill, each letter's and each kana's count and
// misses.
#pragma once

#include "outcome.h"
#include "practicerun.h"
#include "wordrun.h"

#include <QString>
#include <QStringList>

namespace keyflow {

// The totals of the whole history, kept in the transaction that stores or deletes a run as the day
// summaries are, so that a question about all of it reads a row a drill, letter or kana instead of
// every run: t_total_run holds the runs of each drill as t_learn counts them (every row with a day),
// t_total_key each letter's sums of t_day_key, t_total_kana each kana's sums of t_day_kana by input.

// The statements that make the totals anew from t_learn and the day summaries (once those are made).
QStringList TotalsBuildSql();

// A condition, true where the totals agree with the tables they are kept from.
QString TotalsAgreeSql();

// Adds a stored alphabet run and its letters.
Outcome AddRunToTotals(const PracticeRun& run);
// Takes the run with that row id and its letters out, before its letters are deleted.
Outcome TakeRunFromTotals(qint64 rowId, const QString& target);
// Adds a stored Japanese drill's kana in its input.
Outcome AddKanaToTotals(const WordRun& run);

// The number of runs of the drill, 0 when there is none.
Outcome TotalRuns(const QString& target, qint64& runs);

} // namespace keyflow
