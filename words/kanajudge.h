#pragma once

// The kana-input judge of one word.

#include "kanalayout.h"
#include "wordjudge.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace keyflow {

// Judges the keys typed for one word in kana input, key by key, by where each key is: its X key
// code and whether Shift is held, never the character the active layout or input method makes of
// it. Each kana is its own key, a voiced or semi-voiced one its base kana's key then ゛ or ゜ (が:
// か ゛). A key other than the one to press, Shift where the key's Shift kana is not wanted (ぁ for
// あ) or missing where it is, and ゛ where it does not belong are all wrong: the key is not taken and
// counts a miss of the kana being typed. Shift on a key with no Shift kana types the same kana, as
// the layouts do, and is right. The layout must outlive the judge.
class KanaJudge {
public:
    // A reading the layout cannot type (KanaLayout::canType) gives a judge with no units that is
    // done at once.
    KanaJudge(const KanaLayout& layout, QStringView reading, const WordStart& start = {});

    // One key at `ms` on the caller's clock. Keys after the word is done are Neutral. The caller
    // leaves out the keys that type nothing (Shift itself, Ctrl, Alt); any other key is judged.
    KeyResult press(KanaKeyPress key, qint64 ms);

    bool done() const { return m_pos == int(m_keys.size()); }
    // The right keys so far and the keys still to press, each key as the kana on it: "か" and "゛き"
    // for がき with か typed.
    const QString& typed() const { return m_typed; }
    const QString& guide() const { return m_guide; }
    // The key to press next; nothing when done.
    std::optional<KanaKeyPress> nextKey() const;

    int unitCount() const { return int(m_units.size()); }
    // In hiragana, one kana each.
    const QStringList& units() const { return m_units; }
    // Units are typed in order: those before the one being typed are complete (unitCount() when done).
    int completedUnits() const { return m_current; }

    // For each unit, once done(); empty before. `typed` holds the unit's keys as kana ("か゛").
    QList<KanaStroke> records() const;
    // The units complete so far (all of them once done): what a drill cut short keeps of the word.
    QList<KanaStroke> completedRecords() const;
    // The start of the next word of the same drill.
    WordStart nextStart() const;
    // Kana input has no nn to finish the previous word's ん with: never a key of the word before.
    qint64 previousNMs() const { return -1; }

private:
    struct Expected {
        KanaKeyPress press;
        bool shiftMatters; // the key has a Shift kana
    };

    std::vector<Expected> m_keys; // every key of the word in order
    std::vector<int> m_unitEnd; // the index after each unit's last key
    std::vector<int> m_misses;
    std::vector<qint64> m_unitMs; // when each unit was complete
    QStringList m_units;
    QString m_keyKana; // the kana of each key, one character a key
    QString m_typed;
    QString m_guide;
    qint64 m_startMs;
    qint64 m_lastMs = -1;
    int m_pos = 0; // keys typed
    int m_current = 0;
    bool m_firstInDrill;
};

} // namespace keyflow
