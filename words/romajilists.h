// The word lists the romaji window offers, and the shared kana table.
#pragma once

#include "kanatable.h"
#include "wordlist.h"

#include <QList>
#include <QString>

namespace keyflow {

// The word lists the romaji window offers, in the chooser's order: the learner's own lists
// (<root>/words/*.tsv, by file name), the shipped levels (<root>/lists/*.tsv), then the drill of the
// learner's weakest keys. Nothing is read until the window first opens.

struct WordListEntry {
    enum class Kind { Own, Shipped, Weakest };
    Kind kind = Kind::Own;
    QString name; // as the chooser shows it, and as a stored drill names its list
    QString path; // empty for the weakest keys
    // What the choice is remembered by: "own:<file>", "level:<file>" or "weak".
    QString key() const;
};

// The entries of the lists found below the data root.
QList<WordListEntry> FindWordLists(const QString& dataRoot);

// The name a shipped level's file shows, "レベル1 ホーム段と上段" for "1-home-top.tsv"; the file name
// without its ending for anything else.
QString ShippedListName(const QString& fileName);

// The shipped kana table (<root>/data/kana-romaji.tsv), read the first time it is asked for and kept
// for the rest of the run; a failure says why it cannot be read, and leaves `table` null.
Outcome SharedKanaTable(const QString& dataRoot, const KanaTable*& table);

// Every word of the lists, each reading once: the pool the weakest keys' drill is drawn from.
QList<Word> PooledWords(const QList<WordListEntry>& entries, const KanaTable& table);

} // namespace keyflow
