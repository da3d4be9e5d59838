// The records window's line formats and the reading of its week number.
#pragma once

#include "outcome.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace keyflow {

// The lines of the records window, and the reading of its week number.

// The buttons stop here, and a larger typed number lists this many weeks, so a refill stays quick.
inline constexpr int MaxWeekNumber = 5200;

// "yyyy/mm/dd(aaa)" with the one-character Japanese weekday.
QString DayHeading(const QDate& day);
// The same for a stored "yyyy/mm/dd" text; a text that is no date is shown as it is.
QString DayHeading(const QString& ymd);

// 14 spaces, the time, the drill and the seconds right-aligned in three cells, then "秒".
QString RunLine(const QString& hns, const QString& target, const QString& sec);

// The run lines of one day's query result rows: element k holds the line of row k, element 0 stays
// empty. Rows without a column of the line fail as GetResultValue does.
Outcome FormatDayRows(const QStringList& rows, QStringList& lines);

QString FirstDateLine(const QString& firstYmd);
QString CountLine(const QString& target, const QString& count);
QString BestTimeLine(const QString& bestSeconds, const QString& bestYmd);
QString NoRecordsLine();

// The index of the oldest day to list (0 is today) for the week text: w × 7 − 1 rounded half to
// even, at most MaxWeekNumber weeks; -1 (no day) for a text that does not read as a number.
int LastDayIndex(const QString& weekText);

// The week text after a click on cmdInc: element 0 lowers a digits-only number of 2 or more by one,
// any other element raises a digits-only number by one; never above MaxWeekNumber. Anything else is
// returned unchanged.
QString SteppedWeekText(const QString& weekText, int index);

} // namespace keyflow
