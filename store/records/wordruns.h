// The romaji drills in the records, and the miss rates the history gives.
#pragma once

#include "missrates.h"
#include "outcome.h"
#include "wordrun.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace keyflow {

// The romaji drills in t_wordrun and t_kana, and what the history says of each kana.

// Adds a drill with its kana units and its day's kana summary, inside the caller's transaction; the
// caller has made sure its identity is not stored yet.
Outcome AddWordRun(const WordRun& run);

// The miss rate (misses per typed unit) of every kana the learner has typed in the given input, and
// for romaji input of every letter typed in the alphabet drills, over the whole history.
Outcome LoadWeakSpots(MissRates& rates, KanaInput input = KanaInput::Romaji);

} // namespace keyflow
