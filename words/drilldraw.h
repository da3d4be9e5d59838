// Drawing a drill from a list, and how much of the learner's trouble a word holds.
#pragma once

#include "kanalayout.h"
#include "kanatable.h"
#include "missrates.h"
#include "wordlist.h"

#include <QList>
#include <QString>

class QRandomGenerator;

namespace keyflow {

inline constexpr int DrillWordCount = 10;

// `count` different words of the list in random order; the whole list shuffled when it is shorter.
QList<Word> DrawDrill(const QList<Word>& words, QRandomGenerator& random, int count = DrillWordCount);

// How much of the learner's trouble a word holds in romaji input: the miss rates of its kana units
// plus those of the letters of its spelling in the style's guide.
double WeaknessScore(const Word& word, const KanaTable& table, RomajiStyle style, const MissRates& rates);
// The same in kana input: the miss rates of its kana as the kana keys type them (が one, しゃ the two
// し and ゃ); no letters, which no key of kana input types. 0 for a word the layout cannot type.
double WeaknessScore(const Word& word, const KanaLayout& layout, const MissRates& rates);

// A drill rich in what the learner misses: drawn among the best-scoring words, the higher a
// word's score the likelier, so the drills vary; words with no trouble at all only fill up a drill
// the troubled ones cannot.
QList<Word> DrawWeakest(const QList<Word>& words, const KanaTable& table, RomajiStyle style, const MissRates& rates,
    QRandomGenerator& random, int count = DrillWordCount);
// The same in kana input, by the kana-input score.
QList<Word> DrawWeakest(const QList<Word>& words, const KanaLayout& layout, const MissRates& rates,
    QRandomGenerator& random, int count = DrillWordCount);

} // namespace keyflow
