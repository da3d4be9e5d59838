// A finished romaji drill and its kana units, as the romaji window hands them to the store.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace keyflow {

// How one kana unit of a romaji drill was typed: the word judge gives it for each unit of a word,
// the drill numbers the words, and the store keeps it.
struct KanaStroke {
    int word = 0; // the word's place in the drill, from 0
    int pos = 0; // the unit's place in its word, from 0
    QString kana; // the unit in hiragana: "し", "しゃ", "っ", "ー"
    QString typed; // the letters that spelled it, without the wrong keys; for っ by doubling, the doubled letter
    int misses = 0; // wrong keys while it was the unit being typed
    int ms = -1; // milliseconds since the previous unit was complete; -1 for the drill's first
};

// One finished romaji drill as the romaji window hands it to the record store.
struct WordRun {
    QString id; // the drill's identity, given when its last key was typed
    QDateTime moment; // when the last key was typed
    QString list; // the name of the word list
    int words = 0;
    int kana = 0; // kana units typed
    int keys = 0; // every key judged, wrong ones included
    int misses = 0; // wrong keys
    int ms = 0; // from the first key to the last
    QList<KanaStroke> units;
};

} // namespace keyflow
