#pragma once

// The graph's scales, computed without a chart: where a day stands on the date axis, the outline of
// the runs' bars at most one bar to a pixel column, the stretches of days a line joins, and ticks on
// whole numbers.

#include <QDate>
#include <QList>
#include <QPointF>

namespace keyflow {

// Positions on a date axis in milliseconds since the epoch, every day 24 hours after the one before
// it: one look-up of the time zone for the period, however many days it has. The days are counted
// from one in the morning of the first day, so that an axis tick at the start of a day keeps its
// date across a change to or from summer time.
class DayScale {
public:
    explicit DayScale(const QDate& first);
    // The moment `hour` hours into the `index`-th day of the period (0 is the first).
    qreal at(qint64 index, qreal hour = 12) const { return m_origin + (double(index) * 24 + hour) * 3600000.0; }
    qreal at(const QDate& day, qreal hour = 12) const { return at(day.toJulianDay() - m_first, hour); }

private:
    qint64 m_first;
    qreal m_origin;
};

// The outline of the runs' bars over the days of a period (runs[i] on its i-th day), to be filled
// down to zero. Where the days are no more than `columns`, each day has a bar from 2 to 22 o'clock,
// a day without runs one of none; where they are more, the period is cut into `columns` equal
// columns side by side, each as high as the most runs of a day in it.
QList<QPointF> RunBarOutline(const QList<int>& runs, const DayScale& scale, int columns);

// True when the days of a period are more than the columns: the bars then stand side by side.
inline bool BarsTouch(qsizetype days, int columns)
{
    return columns > 0 && days > columns;
}

// The days without a time that break a line over `days` days drawn `columns` pixels wide: at least
// one, and as many as take up three pixel columns. A narrower break would read as a flaw of the line
// rather than as days without practice, and every break costs the chart a line more.
int BreakingGap(qsizetype days, int columns);

// The stretches of days a line joins, each its points (at the days' noon): `values` are the days with
// a value, x the day's index in the period and y the value, in the order of the days; a stretch ends
// where at least `gap` days in a row have none.
QList<QList<QPointF>> LineStretches(const QList<QPointF>& values, const DayScale& scale, int gap);

// How many ticks an axis from `min` to `max` can have at most `ticks` of, all of them on whole
// numbers, the ends included: the most of those not above `ticks`. The ends are whole numbers.
int WholeTickCount(qint64 min, qint64 max, int ticks);

} // namespace keyflow
