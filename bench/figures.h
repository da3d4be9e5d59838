#pragma once

// What the benchmarks' figures are taken with: a clock held at one moment, and the median and
// percentiles of the timings of a step.

#include "clock.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace keyflow::bench {

// "Now" for the windows under measure, the same at every call.
class FixedClock final : public Clock {
public:
    explicit FixedClock(const QDateTime& moment)
        : m_moment(moment)
    {
    }
    double secondsSinceMidnight() const override { return m_moment.time().msecsSinceStartOfDay() / 1000.0; }
    QDateTime now() const override { return m_moment; }

private:
    QDateTime m_moment;
};

// The middle one of the timings (the upper of the two middle ones of an even count); 0 for none.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The timing at fraction `p` of the sorted timings (0.5 the median above, 0.99 the 99th percentile):
// the one at index p * count, the last for p = 1; 0 for none.
inline double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

} // namespace keyflow::bench
