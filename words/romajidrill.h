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
    qint64 ms = 0; // from the drill's start (its first word shown) to the last key
    int kana = 0;
    int keys = 0; // every judged key, wrong ones included
    int misses = 0;
    // The kana the drill missed (no marks, digits or letters), at most five, the most missed first;
    // empty when no kana was missed.
    QStringList weakest;
    int rightKeys() const { return keys - misses; }
};

// One romaji drill: its words typed one after the other, each key judged against every accepted
// spelling, timed from `startMs`, when its first word is shown. The guide keeps to `guideKeys` where
// a spelling does (a level bound to rows).
class RomajiDrill {
public:
    RomajiDrill(const KanaTable& table, const QList<Word>& words, RomajiStyle style, const QString& listName,
        qint64 startMs, KeySet guideKeys = KeySet::all());

    // A lower-case key at `ms` on a monotonic clock; after the last word every key is Neutral.
    // `repeat` is a press of a key already down: it types nothing, and a key held is one miss at most,
    // however often the system repeats it (the first repeat of a key that was right, none after a
    // wrong one); the repeats of a key pressed before the drill or before another key are nothing.
    KeyResult press(char key, qint64 ms, bool repeat = false);

    bool finished() const { return m_finished; }
    int wordIndex() const { return m_index; }
    int wordCount() const { return int(m_words.size()); }
    const Word& word() const { return m_words.at(std::min(m_index, wordCount() - 1)); }
    const WordJudge& judge() const { return *m_judge; }
    // The key the guide asks for next; 0 when none.
    char nextKey() const;

    RomajiResult result() const;
    // The drill as the store keeps it, once finished.
    WordRun run(const QString& id, const QDateTime& moment) const;

private:
    void startWord(const WordStart& start);

    const KanaTable& m_table;
    QList<Word> m_words;
    RomajiStyle m_style;
    QString m_list;
    KeySet m_guideKeys;
    WordStart m_start; // the current word's
    std::unique_ptr<WordJudge> m_judge;
    QList<KanaStroke> m_units;
    int m_index = 0;
    int m_keys = 0;
    int m_misses = 0;
    qint64 m_startMs;
    // The key pressed last, and whether its hold has counted a miss.
    char m_heldKey = 0;
    bool m_heldMissed = false;
    qint64 m_firstMs = -1;
    qint64 m_lastMs = -1;
    bool m_finished = false;
};

// "12.3秒　120かな/分　250キー/分　正確さ 95.0%" (the keys a minute are the right ones), and the kana
// missed most, or that none was.
QString RomajiResultText(const RomajiResult& result);

} // namespace keyflow
