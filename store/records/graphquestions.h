// The graph window's questions over a period, answered from the day summaries.
#pragma once

#include "outcome.h"
#include "wordrun.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace keyflow {

// The graph window's questions over a period of days, answered from the day summaries: each
// drill's best time and the runs day by day, each letter's count, misses and time, and for each input
// the Japanese drills' speed and accuracy day by day with each kana's misses.

struct DrillDayNumbers {
    QDate day;
    std::array<int, 3> best { -1, -1, -1 }; // whole seconds by drill; -1 where the drill was not run
    qint64 runs = 0;
};

struct LetterNumbers {
    qint64 typed = 0;
    qint64 misses = 0;
    qint64 msTotal = 0; // the times measured, summed
    qint64 timed = 0; // how many times were measured
};

struct WordDayNumbers {
    QDate day;
    qint64 kana = 0;
    qint64 keys = 0;
    qint64 misses = 0;
    qint64 ms = 0;
};

struct KanaNumbers {
    QString kana;
    qint64 typed = 0;
    qint64 misses = 0;
};

// The Japanese drills of one input in the period.
struct WordInputNumbers {
    std::vector<WordDayNumbers> days; // days with drills, in date order
    std::vector<KanaNumbers> kana; // every kana typed
};

struct GraphNumbers {
    QDate from;
    QDate to;
    std::vector<DrillDayNumbers> days; // days with runs, in date order
    std::array<LetterNumbers, 26> letters; // A to Z
    WordInputNumbers romaji; // the Japanese drills typed in romaji
    WordInputNumbers kana; // and those typed on the kana keys
    WordInputNumbers& of(KanaInput input) { return input == KanaInput::Kana ? kana : romaji; }
};

// Fills `numbers` for the days from `from` to `to`. Sums that a hand-edited file could push past the
// largest number stay at it.
Outcome LoadGraphNumbers(const QDate& from, const QDate& to, GraphNumbers& numbers);

// a + b, held at the largest value instead of overflowing; both are counts, never negative.
qint64 SaturatingAdd(qint64 a, qint64 b);

} // namespace keyflow
