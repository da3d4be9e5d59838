// One Japanese drill of several entries, in romaji or kana input: its keys, its result, and the run the
// store keeps.
#pragma once

#include "entryjudge.h"
#include "kanalayout.h"
#include "kanatable.h"
#include "wordjudge.h"
#include "wordlist.h"
#include "wordrun.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace keyflow {

// What a finished drill comes to.
struct RomajiResult {
    qint64 ms = 0; // from the drill's start (its first entry shown) to the last key
    int kana = 0;
    int keys = 0; // every judged key, wrong ones included
    int misses = 0;
    // The kana the drill missed (no marks, digits or letters), at most five, the most missed first;
    // empty when no kana was missed.
    QStringList weakest;
    int rightKeys() const { return keys - misses; }
};

// One drill of several entries, typed in romaji or on the kana keys: its entries one after the
// other, each key judged by the input's judge, timed from `startMs` (on the keys' clock), when its
// first entry is shown. In romaji input every accepted spelling counts and the guide keeps to
// `guideKeys` where a spelling does (a level bound to rows); in kana input each kana is its key, a
// voiced one its base kana's then ゛ or ゜. Entries the input cannot type are left out. The table or
// the layout must outlive the drill.
class RomajiDrill {
public:
    // In romaji input.
    RomajiDrill(const KanaTable& table, const QList<Word>& words, RomajiStyle style, const QString& listName,
        qint64 startMs, KeySet guideKeys = KeySet::all());
    // In kana input.
    RomajiDrill(const KanaLayout& layout, const QList<Word>& words, const QString& listName, qint64 startMs);

    KanaInput input() const { return m_input; }
    // A key as the input judges it (a character in romaji input, a KanaKeyPress in kana input) at `ms`
    // on a monotonic clock; a key of the other input, and every key after the last entry, is Neutral.
    // `repeat` is a press of a key already down: it types nothing, and a key held is one miss at most,
    // however often the system repeats it (its first repeat after it was right, none after it was
    // wrong); the repeats of a key pressed before the drill or before another key are nothing.
    KeyResult press(const InputKey& key, qint64 ms, bool repeat = false);
    // More entries after the last (a timed test's, drawn as it goes); given before the last entry is
    // reached, so that its final ん may still be a single n. Entries the input cannot type are left out.
    void append(const QList<Word>& words);
    // Ends the drill where it stands, as a test does when its time is up at `endMs`: the entry being
    // typed keeps its complete kana (it counts as an entry where it has one), and the last key's time
    // is `endMs`.
    void cutShort(qint64 endMs);
    // The first judged key's time; -1 before it.
    qint64 firstKeyMs() const { return m_firstMs; }

    bool finished() const { return m_finished; }
    int wordIndex() const { return m_index; }
    int wordCount() const { return int(m_words.size()); }
    // The entries given that the input cannot type, left out of the drill.
    int leftOut() const { return m_leftOut; }
    const Word& word() const;
    const Word& entryAt(int index) const { return m_words.at(index); }
    // The judge of the current entry, in either input.
    const EntryJudge& entry() const { return *m_judge; }
    // The key the guide asks for next: a character in romaji input (0 when none, and in kana input),
    // the key and Shift in kana input (nothing when none, and in romaji input).
    char nextKey() const;
    std::optional<KanaKeyPress> nextKanaKey() const;

    RomajiResult result() const;
    // The drill as the store keeps it, once finished: its entries are those typed.
    WordRun run(const QString& id, const QDateTime& moment) const;

private:
    using JudgeMaker = std::function<std::unique_ptr<EntryJudge>(QStringView reading, const WordStart& start)>;
    RomajiDrill(KanaInput input, JudgeMaker makeJudge, const std::function<bool(QStringView)>& canType,
        const QList<Word>& words, const QString& listName, qint64 startMs);
    void startWord(const WordStart& start);
    // The n that made the previous entry's ん nn was the first key of the current one.
    void giveBackSecondN();
    void keepUnits(const QList<KanaStroke>& records);
    std::optional<InputKey> nextInputKey() const;

    KanaInput m_input;
    JudgeMaker m_makeJudge;
    std::function<bool(QStringView)> m_canType;
    QList<Word> m_words;
    QString m_list;
    int m_leftOut = 0;
    WordStart m_start; // the current word's
    std::unique_ptr<EntryJudge> m_judge;
    QList<KanaStroke> m_units;
    int m_index = 0;
    int m_typedEntries = 0; // entries with a complete kana: the finished ones, and one cut short
    int m_keys = 0;
    int m_misses = 0;
    qint64 m_startMs;
    // The key pressed last, and whether its hold has counted a miss.
    std::optional<InputKey> m_heldKey;
    bool m_heldMissed = false;
    qint64 m_firstMs = -1;
    qint64 m_lastMs = -1;
    bool m_finished = false;
};

// "12.3秒　120かな/分　250キー/分　正確さ 95.0%" (the keys a minute are the right ones), and the kana
// missed most, or that none was.
QString RomajiResultText(const RomajiResult& result);
// The result's second line: the kana missed most, or that none was.
QString WeakestKanaText(const RomajiResult& result);

} // namespace keyflow
