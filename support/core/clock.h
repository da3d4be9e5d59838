// The clock the program reads the time from, injected so that tests can set it.
#pragma once

#include <QDateTime>

namespace keyflow {

// The time of day and the present moment, injected so that tests can set them.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with the fraction of the second.
    virtual double secondsSinceMidnight() const = 0;
    // The present local date and time.
    virtual QDateTime now() const = 0;
    // Milliseconds on a clock that never goes back (the time of day may be set back or jump).
    virtual qint64 monotonicMs() const;
};

class SystemClock final : public Clock {
public:
    double secondsSinceMidnight() const override;
    QDateTime now() const override;
};

// The nearest whole number, a half going to the even neighbour.
int RoundHalfEven(double value);

// A clock reading in whole seconds.
inline int WholeSeconds(double seconds)
{
    return RoundHalfEven(seconds);
}

} // namespace keyflow
