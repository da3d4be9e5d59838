// The records window's questions about the Japanese drills.
#pragma once

#include "outcome.h"
#include "wordrun.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace keyflow {

// The records window's questions about the Japanese drills: how many drills each listed day holds, one
// page of a day's drills at a time, and the summary of the history with the kana of the period.

// The Japanese drills of one day that holds any, by input.
struct WordDayCount {
    QDate day;
    std::array<qint64, 2> drills {}; // romaji, kana
};

// The drills of every day from `from` to `to` that holds any, oldest first.
Outcome GetWordDayCounts(const QDate& from, const QDate& to, std::vector<WordDayCount>& days);

// One stored Japanese drill as the records list shows it.
struct WordDrill {
    QString hns;
    QString list;
    DrillKind kind = DrillKind::Words;
    int testSeconds = 0; // for a test only
    KanaInput input = KanaInput::Romaji;
    qint64 kana = 0;
    qint64 keys = 0; // every key judged, wrong ones included
    qint64 misses = 0;
    qint64 ms = 0;
};

// Up to `limit` of the day's drills in time order (drills of the same second in the order they were
// stored), after skipping `skip` of them from the first, or from the last when fromEnd is true.
Outcome GetWordDayPage(const QString& day, qint64 skip, bool fromEnd, int limit, std::vector<WordDrill>& drills);

// The fastest timed test of one length and list, in one input.
struct TestBest {
    int seconds = 0;
    QString list;
    qint64 kana = 0;
    qint64 ms = 0;
    QString ymd; // the first day it was reached
};

// How often a kana came in the period's drills, and the wrong keys while it was typed.
struct KanaTally {
    QString kana;
    qint64 typed = 0;
    qint64 misses = 0;
};

struct InputSummary {
    qint64 drills = 0; // ten entries of a list, or a stretch of a text
    qint64 tests = 0;
    std::vector<TestBest> bests; // by length, then list
    std::vector<KanaTally> kana; // in the period, by kana
};

struct WordSummary {
    QString firstYmd; // empty when no Japanese drill is stored
    std::array<InputSummary, 2> inputs; // romaji, kana
};

// The drills and tests of the whole history with each test length's and list's best, and the kana
// typed from `from` to `to`.
Outcome LoadWordSummary(const QDate& from, const QDate& to, WordSummary& summary);

} // namespace keyflow
