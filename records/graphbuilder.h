// The graph window's data made from the store's numbers of the period.
#pragma once

#include "graphdata.h"
#include "graphquestions.h"

#include <QColor>
#include <QList>
#include <QString>

namespace keyflow {

// What the graph window is handed: the store's numbers of the period turned into days, coloured
// keys and the weakest letters in words.

// The oldest day (0 is today) the graph shows for the text of txtWeekNum: as many weeks as the
// records window lists, one week when the text is no number.
int GraphLastDayIndex(const QString& weekText);

// The graph's data for the numbers; the fonts are set by the caller.
GraphData BuildGraphData(const GraphNumbers& numbers);

// The share of the keys pressed for a letter (or a kana) that were misses: at most 1.
double MissShare(qint64 typed, qint64 misses);

// The colour of a key for its share of misses: pale green for none, through yellow, to red at one
// key in ten and above.
QColor MissRateColor(double share);
inline const QColor UntypedKeyColor(224, 224, 224);

// The letters that gave the most trouble: the highest share of misses first, then the slowest mean
// time; only letters typed in the period, at most `count`.
QList<char> WeakestLetters(const std::array<GraphLetter, 26>& letters, int count = 5);

} // namespace keyflow
