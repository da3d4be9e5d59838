// One romaji drill of several words: its keys, its result, and the run the store keeps.
#pragma once

#include "kanatable.h"
#include "wordjudge.h"
#include "wordlist.h"
#include "wordrun.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace keyflow {

// What a finished romaji drill comes to.
struct RomajiResult {
    qint64 ms = 0; // from the first key to the last
    int kana = 0;
    int keys = 0; // every judged key, wrong ones included
    int misses = 0;
    QStringList weakest; // the drill's weakest kana (no marks, digits or letters), at most five, the weakest first
};

// One romaji drill: its words typed one after the other, each key judged against every accepted
// spelling, the time from the first key to the last. The guide keeps to `guideKeys` where a
// spelling does (a level bound to rows).
class RomajiDrill {
public:
    RomajiDrill(const KanaTable& table, const QList<Word>& words, RomajiStyle style, const QString& listName,
        KeySet guideKeys = KeySet::all());

    // A lower-case key at `ms` on a monotonic clock; after the last word every key is Neutral.
    KeyResult press(char key, qint64 ms);
    // More entries after the last (a timed test's, drawn as it goes); given before the last entry is
    // reached, so that its final ん may still be a single n.
    void append(const QList<Word>& words);
    // Ends the drill where it stands, as a test does when its time is up at `endMs`: the entry being
    // typed keeps its complete kana (it counts as an entry where it has one), and the drill's time
    // runs from the first key to `endMs`.
    void cutShort(qint64 endMs);
    // The first judged key's time; -1 before it.
    qint64 firstKeyMs() const { return m_firstMs; }

    bool finished() const { return m_finished; }
    int wordIndex() const { return m_index; }
    int wordCount() const { return int(m_words.size()); }
    const Word& word() const { return m_words.at(std::min(m_index, wordCount() - 1)); }
    const Word& entry(int index) const { return m_words.at(index); }
    const WordJudge& judge() const { return *m_judge; }
    // The key the guide asks for next; 0 when none.
    char nextKey() const;

    RomajiResult result() const;
    // The drill as the store keeps it, once finished: its entries are those typed.
    WordRun run(const QString& id, const QDateTime& moment) const;

private:
    void startWord(const WordStart& start);
    // The n that made the previous entry's ん nn was the first key of the current one.
    void giveBackSecondN();
    void keepUnits(const QList<UnitRecord>& records);

    const KanaTable& m_table;
    QList<Word> m_words;
    RomajiStyle m_style;
    QString m_list;
    KeySet m_guideKeys;
    WordStart m_start; // the current word's
    std::unique_ptr<WordJudge> m_judge;
    QList<KanaStroke> m_units;
    int m_index = 0;
    int m_typedEntries = 0; // entries with a complete kana: the finished ones, and one cut short
    int m_keys = 0;
    int m_misses = 0;
    qint64 m_firstMs = -1;
    qint64 m_lastMs = -1;
    bool m_finished = false;
};

// "12.3秒　120かな/分　250キー/分　正確さ 95.0%" and the weakest kana.
QString RomajiResultText(const RomajiResult& result);

} // namespace keyflow
