#pragma once

#include "graphdata.h"

#include <QDate>
#include <QList>
#include <QString>

namespace keyflow {

// The questions of the graph window: the best time of each drill and the runs day by day, and the
// miss rate and median time of each letter, over a period of days.

// The oldest day (0 is today) the graph shows for the text of txtWeekNum: as many weeks as the
// records window lists, one week when the text is no number.
int GraphLastDayIndex(const QString& weekText);

// Fills `data` for the days from `from` to `to`. Empty on success, else the error text.
QString LoadGraphData(const QDate& from, const QDate& to, GraphData& data);

// The middle value (the mean of the two middle ones for an even count); -1 for none. Reorders.
int MedianOf(QList<int>& values);

// The colour of a key for its miss rate (misses per typed letter): pale green for none, through
// yellow, to red at one miss in eight letters and above.
QColor MissRateColor(double rate);
inline const QColor UntypedKeyColor(224, 224, 224);

// The letters that gave the most trouble: the highest miss rate first, then the slowest median
// time; only letters typed in the period, at most `count`.
QList<char> WeakestLetters(const std::array<GraphLetter, 26>& letters, int count = 5);
QString WeakestText(const std::array<GraphLetter, 26>& letters);

} // namespace keyflow
