// How often the learner misses each kana and each letter, as the records give it.
#pragma once

#include <QChar>
#include <QHash>
#include <QString>

namespace keyflow {

// Misses per typed unit or key over the whole history: the store reads them, the romaji drills draw
// the words the learner misses most with them.
struct MissRates {
    QHash<QString, double> kana; // per kana unit in hiragana (し, しゃ)
    QHash<QChar, double> letters; // per lower-case key
};

} // namespace keyflow
