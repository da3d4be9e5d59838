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
    qint64 ms = 0; // from the first key to the last
    int kana = 0;
    int keys = 0; // every judged key, wrong ones included
    int misses = 0;
    QStringList weakest; // the drill's weakest kana (no marks, digits or letters), at most five, the weakest first
};

// One drill of several entries, typed in romaji or on the kana keys: its entries one after the
// other, each key judged by the input's judge, the time from the first key to the last. In romaji
// input every accepted spelling counts and the guide keeps to `guideKeys` where a spelling does (a
// level bound to rows); in kana input each kana is its key, a voiced one its base kana's then ゛ or
// ゜. Entries the input cannot type are left out. The table or the layout must outlive the drill.
class RomajiDrill {
public:
    // In romaji input.
    RomajiDrill(const KanaTable& table, const QList<Word>& words, RomajiStyle style, const QString& listName,
        KeySet guideKeys = KeySet::all());
    // In kana input.
    RomajiDrill(const KanaLayout& layout, const QList<Word>& words, const QString& listName);

    KanaInput input() const { return m_input; }
    // A key as the input judges it (a character in romaji input, a KanaKeyPress in kana input) at `ms`
    // on a monotonic clock; a key of the other input, and every key after the last entry, is Neutral.
    KeyResult press(const InputKey& key, qint64 ms);

    bool finished() const { return m_finished; }
    int wordIndex() const { return m_index; }
    int wordCount() const { return int(m_words.size()); }
    // The entries given that the input cannot type, left out of the drill.
    int leftOut() const { return m_leftOut; }
    const Word& word() const;
    // The judge of the current entry, in either input.
    const EntryJudge& entry() const { return *m_judge; }
    // The romaji judge of the current entry, in romaji input only; the window reads entry() for both.
    const WordJudge& judge() const;
    // The key the guide asks for next: a character in romaji input (0 when none, and in kana input),
    // the key and Shift in kana input (nothing when none, and in romaji input).
    char nextKey() const;
    std::optional<KanaKeyPress> nextKanaKey() const;

    RomajiResult result() const;
    // The drill as the store keeps it, once finished.
    WordRun run(const QString& id, const QDateTime& moment) const;

private:
    using JudgeMaker = std::function<std::unique_ptr<EntryJudge>(QStringView reading, const WordStart& start)>;
    RomajiDrill(KanaInput input, JudgeMaker makeJudge, const std::function<bool(QStringView)>& canType,
        const QList<Word>& words, const QString& listName);
    void startWord(const WordStart& start);
    std::optional<InputKey> nextInputKey() const;

    KanaInput m_input;
    JudgeMaker m_makeJudge;
    QList<Word> m_words;
    QString m_list;
    int m_leftOut = 0;
    WordStart m_start; // the current word's
    std::unique_ptr<EntryJudge> m_judge;
    QList<KanaStroke> m_units;
    int m_index = 0;
    int m_keys = 0;
    int m_misses = 0;
    qint64 m_firstMs = -1;
    qint64 m_lastMs = -1;
    bool m_finished = false;
};

// "12.3秒　120かな/分　250キー/分　正確さ 95.0%" and the weakest kana.
QString RomajiResultText(const RomajiResult& result);

} // namespace keyflow
