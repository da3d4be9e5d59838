// The graph's scales: day positions, the runs' bars, the best-time lines' stretches, whole ticks.
#include "graphscale.h"

#include <QDateTime>

#include <algorithm>

namespace keyflow {

// The origin is 01:00 local time on the first day. If the clocks go back an hour during the
// period, a later day's start falls at 00:00 and not at 23:00 of the day before.
DayScale::DayScale(const QDate& first)
    : m_first(first.toJulianDay())
    , m_origin(static_cast<qreal>(QDateTime(first, QTime(1, 0)).toMSecsSinceEpoch()))
{
}

QList<QPointF> RunBarOutline(const QList<int>& runs, const DayScale& scale, int columns)
{
    const qsizetype days = runs.size();
    QList<QPointF> points;
    // Also taken when columns is 0 or less, which keeps the divisions below from dividing by zero;
    // no days give an empty outline.
    if (!BarsTouch(days, columns)) {
        points.reserve(days * 4);
        for (qsizetype i = 0; i < days; ++i) {
            const qreal start = scale.at(i, 2);
            const qreal end = scale.at(i, 22);
            points << QPointF(start, 0) << QPointF(start, runs[i]) << QPointF(end, runs[i]) << QPointF(end, 0);
        }
        return points;
    }
    // Column c holds the days from c * days / columns on; each holds one day at least. A column as
    // high as the one before it adds no point.
    const auto edge = [&](qint64 column) { return scale.at(0, 24.0 * double(column) * double(days) / columns); };
    // One starting point, one for column 0, two for each later column and two at the end are the
    // most there can be.
    points.reserve(columns * 2 + 2);
    points << QPointF(edge(0), 0);
    int previous = 0;
    qsizetype day = 0;
    for (int column = 0; column < columns; ++column) {
        // With 10 days in 4 columns the ends are 2, 5, 7 and 10. The product is taken in 64 bits
        // before dividing.
        const qsizetype end = (qint64(column) + 1) * days / columns;
        int most = 0;
        for (; day < end; ++day)
            most = std::max(most, runs[day]);
        if (most == previous)
            continue;
        // Column 0 needs no point at the old height: the starting point at zero is already there.
        if (column > 0)
            points << QPointF(edge(column), previous);
        points << QPointF(edge(column), most);
        previous = most;
    }
    points << QPointF(edge(columns), previous);
    // An outline that ends at zero is already closed.
    if (previous != 0)
        points << QPointF(edge(columns), 0);
    return points;
}

int BreakingGap(qsizetype days, int columns)
{
    if (columns <= 0)
        return 1;
    constexpr qsizetype Pixels = 3;
    // Rounds up: 365 days over 704 pixels need 1095 / 704 days, so 2.
    return static_cast<int>(std::max<qsizetype>(1, (Pixels * days + columns - 1) / columns));
}

QList<QList<QPointF>> LineStretches(const QList<QPointF>& values, const DayScale& scale, int gap)
{
    QList<QList<QPointF>> stretches;
    qint64 last = 0;
    for (const QPointF& value : values) {
        const auto day = static_cast<qint64>(value.x());
        // Days 4 and 7 have two empty days between them, which breaks the line at a gap of 2 but
        // not of 3. The first value has no predecessor, so it must open a stretch whatever `last`
        // holds.
        if (stretches.isEmpty() || day - last - 1 >= gap)
            stretches.append(QList<QPointF>());
        stretches.last().append(QPointF(scale.at(day), value.y()));
        last = day;
    }
    return stretches;
}

int WholeTickCount(qint64 min, qint64 max, int ticks)
{
    const qint64 range = max - min;
    if (range <= 0)
        return 2;
    // Tries the largest number of steps first. A range of 12 with 6 ticks fails at 5 steps and
    // fits 4, giving 5 ticks; a range of 7 fits none and keeps only its two ends.
    for (qint64 steps = std::min<qint64>(std::max(ticks, 2) - 1, range); steps > 1; --steps) {
        if (range % steps == 0)
            return static_cast<int>(steps + 1);
    }
    return 2;
}

} // namespace keyflow
