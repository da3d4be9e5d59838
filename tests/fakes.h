// The clock, cue player and message services that tests put in place of the real ones.
#pragma once

#include "clock.h"
#include "cueplayer.h"
#include "messages.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>
#include <functional>

namespace keyflow::test {

// The one clock of every test: the time of day in seconds (with its fraction) on a given date,
// 2024/05/07 09:00 unless set.
class TestClock final : public Clock {
public:
    TestClock() = default;
    explicit TestClock(const QDateTime& moment) { setMoment(moment); }
    void set(QDate date, double seconds)
    {
        m_date = date;
        m_seconds = seconds;
    }
    void setMoment(const QDateTime& moment)
    {
        m_date = moment.date();
        m_seconds = moment.time().msecsSinceStartOfDay() / 1000.0;
    }
    void advance(double seconds) { m_seconds += seconds; }
    double secondsSinceMidnight() const override { return m_seconds; }
    // Follows the time of day, so that advancing the clock advances both.
    qint64 monotonicMs() const override { return static_cast<qint64>(std::llround(m_seconds * 1000)); }
    QDateTime now() const override
    {
        if (onNow)
            onNow();
        return QDateTime(m_date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(m_seconds * 1000)));
    }
    // Runs whenever the present moment is read, for a test that watches when that happens.
    std::function<void()> onNow;

private:
    QDate m_date { 2024, 5, 7 };
    double m_seconds = 9 * 3600;
};

class RecordingCuePlayer final : public CuePlayer {
public:
    void play(const QString& path) override { played << path.section(u'/', -1); }
    void prepare() override { ++prepared; }
    QStringList played;
    int prepared = 0;
};

class RecordingMessages final : public MessageService {
public:
    void show(QWidget*, const QString& text, const QString& title) override
    {
        texts << text;
        titles << title;
    }
    bool askYesNo(QWidget*, const QString& text, const QString& title, const QString&) override
    {
        questions << text;
        titles << title;
        return answerYes;
    }
    QStringList texts;
    QStringList titles;
    QStringList questions;
    bool answerYes = false;
};

// Answers the retry box with `onAsk` (no answer: end), and records every text.
class AskingMessages final : public MessageService {
public:
    void show(QWidget*, const QString& text, const QString&) override { texts << text; }
    bool askRetry(QWidget*, const QString& text, const QString&) override
    {
        asked << text;
        return onAsk && onAsk();
    }
    std::function<bool()> onAsk;
    QStringList texts;
    QStringList asked;
};

} // namespace keyflow::test
