// The lists the romaji window offers in each input, their names, the words and drill of a chosen one,
// and the shared kana table.
#pragma once

#include "drilldraw.h"
#include "kanalayout.h"
#include "kanatable.h"
#include "romajidrill.h"
#include "wordjudge.h"
#include "wordlist.h"
#include "wordrun.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>

class QRandomGenerator;

namespace keyflow {

// The word lists the romaji window offers, in the chooser's order: in kana input the four row drills
// first; then the learner's own lists and texts (<root>/words/*.tsv and <root>/texts/*.txt, together by
// file name), the shipped levels and texts (<root>/lists/*.tsv, the levels first), then the drill of
// the learner's weakest keys. Nothing is read until the window first opens.

struct WordListEntry {
    // Row: a row drill of kana input. ShippedText: the shipped phrases, proverbs and four-character
    // compounds, whose entries are not words the weakest keys' and the rows' drills draw. Text: a text
    // of the learner's own, typed sentence by sentence from where the learner left off.
    enum class Kind { Row, Own, Shipped, ShippedText, Weakest, Text };
    Kind kind = Kind::Own;
    QString name; // as a stored drill names its list: the file's name without its ending for the learner's
    QString path; // empty for the weakest keys and the rows
    KeySet guideKeys = KeySet::all(); // in romaji input, a level bound to rows: the keys its guide keeps to
    int row = -1; // a row drill's row, in the order of KanaRows()
    // What the choice is remembered by: "row:home", "own:<file>", "text:<file>", "level:<file>" or "weak".
    QString key() const;
    // As the chooser shows it: the name, and for a text a word that says it is one.
    QString label() const;
};

// The entries of the lists found below the data root, in the input.
QList<WordListEntry> FindWordLists(const QString& dataRoot, KanaInput input = KanaInput::Romaji);

// The setting the chosen list is kept in: each input remembers its own.
QString ListSettingName(KanaInput input);
// The entry a remembered key() names; the first when none does.
int EntryIndexOf(const QList<WordListEntry>& entries, const QString& key);

// What the drills are typed with: the input, and what judges it. The lists are read with the table in
// both inputs; the style is romaji input's, the layout kana input's. Both must outlive the drills.
struct DrillInput {
    KanaInput input = KanaInput::Romaji;
    const KanaTable* table = nullptr;
    RomajiStyle style = RomajiStyle::Hepburn;
    const KanaLayout* layout = nullptr; // set in kana input
};

// The words the chosen entry's drills are drawn from, those the input can type; a line it cannot is
// counted among the skipped. A list's words; for a row drill those of the shipped levels (the drill
// takes those within its rows); for the weakest keys the pool of PooledWords. `entries` are those
// FindWordLists gave. Fails, for the learner, when a list gives no word the input can type.
Outcome EntryWords(
    const WordListEntry& entry, const QList<WordListEntry>& entries, const DrillInput& input, WordListRead& read);

// What the window says of the chosen entry, given what EntryWords came to: what a row drill and the
// weakest keys' drill do in the input (the latter by the records' miss rates: at random while they
// hold no miss), a list that cannot be read, or how many of its lines were skipped; empty for none of
// these.
QString EntryNotice(const WordListEntry& entry, const Outcome& words, const WordListRead& read, KanaInput input,
    const MissRates& rates);

// The words of one drill of the entry, drawn from its EntryWords: a row drill's strings and words
// (whatever `count` is), the weakest keys' by the miss rates of the input (kana only in kana input,
// kana and letters in romaji input), `count` words at random of any other list.
QList<Word> DrawEntryDrill(const WordListEntry& entry, const QList<Word>& words, const DrillInput& input,
    const MissRates& rates, QRandomGenerator& random, int count = DrillWordCount);

// The drill of those words in the input, named by the entry and timed from `startMs`, when its first
// entry is shown; a level bound to rows keeps its guide to them in romaji input.
std::unique_ptr<RomajiDrill> MakeEntryDrill(
    const WordListEntry& entry, const QList<Word>& drawn, const DrillInput& input, qint64 startMs);

// The name a shipped list's file shows, "レベル1 ホーム段と上段" for "1-home-top.tsv", "ことわざ" for
// "6-proverbs.tsv"; the file name without its ending for anything else.
QString ShippedListName(const QString& fileName);

// The shipped kana table (<root>/data/kana-romaji.tsv), read the first time it is asked for and kept
// for the rest of the run; a failure says why it cannot be read, and leaves `table` null.
Outcome SharedKanaTable(const QString& dataRoot, const KanaTable*& table);

// Every word of the entries' lists of the kinds given, each reading once, a list that cannot be read
// adding nothing: by default the learner's lists and the levels, the pool the weakest keys' drill is
// drawn from.
QList<Word> PooledWords(const QList<WordListEntry>& entries, const KanaTable& table,
    std::initializer_list<WordListEntry::Kind> kinds = { WordListEntry::Kind::Own, WordListEntry::Kind::Shipped });

} // namespace keyflow
