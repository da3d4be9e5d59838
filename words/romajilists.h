// The lists the romaji window offers, their names, and the shared kana table.
#pragma once

#include "kanatable.h"
#include "wordjudge.h"
#include "wordlist.h"

#include <QList>
#include <QString>

#include <optional>

namespace keyflow {

// The word lists the romaji window offers, in the chooser's order: the learner's own lists and texts
// (<root>/words/*.tsv and <root>/texts/*.txt, together by file name), the shipped levels and texts
// (<root>/lists/*.tsv, the levels first), then the drill of the learner's weakest keys. Nothing is
// read until the window first opens.

struct WordListEntry {
    // ShippedText: the shipped phrases, proverbs and four-character compounds, whose entries are
    // not words the weakest keys' drill draws. Text: a text of the learner's own, typed sentence by
    // sentence from where the learner left off.
    enum class Kind { Own, Shipped, ShippedText, Weakest, Text };
    Kind kind = Kind::Own;
    QString name; // as a stored drill names its list: the file's name without its ending for the learner's
    QString path; // empty for the weakest keys
    KeySet guideKeys = KeySet::all(); // a level bound to rows: the keys its guide keeps to
    // What the choice is remembered by: "own:<file>", "text:<file>", "level:<file>" or "weak".
    QString key() const;
    // As the chooser shows it: the name, and for a text a word that says it is one.
    QString label() const;
};

// The entries of the lists found below the data root.
QList<WordListEntry> FindWordLists(const QString& dataRoot);

// The name a shipped list's file shows, "レベル1 ホーム段と上段" for "1-home-top.tsv", "ことわざ" for
// "6-proverbs.tsv"; the file name without its ending for anything else.
QString ShippedListName(const QString& fileName);

// The shipped kana table (<root>/data/kana-romaji.tsv), read the first time it is asked for and kept
// for the rest of the run; nothing, with `error` set, when it cannot be read.
const KanaTable* SharedKanaTable(const QString& dataRoot, QString& error);

// Every word of the word lists (the learner's and the levels), each reading once: the pool the
// weakest keys' drill is drawn from.
QList<Word> PooledWords(const QList<WordListEntry>& entries, const KanaTable& table);

} // namespace keyflow
