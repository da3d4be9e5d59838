// The judge of the entry a drill is on, whichever input it is typed in.
#pragma once

#include "kanajudge.h"
#include "kanalayout.h"
#include "kanatable.h"
#include "wordjudge.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace keyflow {

// A key as a drill's input judges it: in romaji input the character it types (a lower-case letter,
// a digit, a mark, the space), in kana input where the key is and whether Shift is held.
using InputKey = std::variant<char, KanaKeyPress>;

// The romaji judge and the kana-input judge behind one face, so that a drill keeps its books (keys,
// misses, times, the units it stores) the same way in both inputs.
class EntryJudge {
public:
    virtual ~EntryJudge() = default;

    // One key at `ms` on the drill's clock. A key of the other input is no key of this entry: Neutral.
    virtual KeyResult press(const InputKey& key, qint64 ms) = 0;
    virtual bool done() const = 0;
    // The right keys so far and those still to press: letters in romaji input, in kana input the
    // kana on the keys ("か" and "゛き" for がき with か typed).
    virtual QString typed() const = 0;
    virtual QString guide() const = 0;
    // The entry's units in hiragana: しゃ is one in romaji input, し and ゃ two keys in kana input.
    virtual int unitCount() const = 0;
    virtual const QStringList& units() const = 0;
    virtual int completedUnits() const = 0;
    // The key the guide asks for next; nothing when none.
    virtual std::optional<InputKey> nextKey() const = 0;
    // For each unit, once done(); empty before.
    virtual QList<KanaStroke> records() const = 0;
    // The units complete so far (all of them once done): what a drill cut short keeps of the entry.
    virtual QList<KanaStroke> completedRecords() const = 0;
    // The start of the next entry of the same drill.
    virtual WordStart nextStart() const = 0;
    // When the entry's first key was the n that made the previous entry's ん nn (romaji input only),
    // that key's time; -1 otherwise.
    virtual qint64 previousNMs() const = 0;
};

// One input's judge of an entry behind the drill's face; `Key` is the judge's kind of key, the one
// of InputKey it takes. Made with the judge's own arguments.
template <class Judge, class Key> class JudgeEntry final : public EntryJudge {
public:
    template <class... Args>
    explicit JudgeEntry(Args&&... args)
        : m_judge(std::forward<Args>(args)...)
    {
    }

    KeyResult press(const InputKey& key, qint64 ms) override
    {
        const Key* own = std::get_if<Key>(&key);
        return own ? m_judge.press(*own, ms) : KeyResult::Neutral;
    }
    bool done() const override { return m_judge.done(); }
    QString typed() const override { return m_judge.typed(); }
    QString guide() const override { return m_judge.guide(); }
    int unitCount() const override { return m_judge.unitCount(); }
    const QStringList& units() const override { return m_judge.units(); }
    int completedUnits() const override { return m_judge.completedUnits(); }
    std::optional<InputKey> nextKey() const override
    {
        const std::optional<Key> next = m_judge.nextKey();
        return next ? std::optional<InputKey>(*next) : std::nullopt;
    }
    QList<KanaStroke> records() const override { return m_judge.records(); }
    QList<KanaStroke> completedRecords() const override { return m_judge.completedRecords(); }
    WordStart nextStart() const override { return m_judge.nextStart(); }
    qint64 previousNMs() const override { return m_judge.previousNMs(); }

private:
    Judge m_judge;
};

// Made as WordJudge is: (table, reading, style, start, guide keys).
using RomajiEntry = JudgeEntry<WordJudge, char>;
// Made as KanaJudge is: (layout, reading, start).
using KanaEntry = JudgeEntry<KanaJudge, KanaKeyPress>;

} // namespace keyflow
