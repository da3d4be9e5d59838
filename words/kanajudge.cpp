// The kana-input judge: one word's keys judged by position, its guide and its records.
#include "kanajudge.h"

#include <algorithm>
#include <limits>

namespace keyflow {

// Lays the whole word out in advance as a flat list of expected keys, with the end index of each
// unit, and then moves through it as keys arrive. press advances m_pos for each right key and
// m_current when a unit's last key is in; typed, guide, nextKey and the records all follow from
// these two positions. A reading without units leaves the key list empty, so done() holds from the
// start.
KanaJudge::KanaJudge(const KanaLayout& layout, QStringView reading, const WordStart& start)
    : m_startMs(start.previousKeyMs)
    , m_firstInDrill(start.firstInDrill)
{
    const std::optional<std::vector<KanaInputUnit>> units = layout.unitsOf(reading);
    if (!units)
        return;
    for (const KanaInputUnit& unit : *units) {
        m_units << unit.kana;
        for (const KanaKeyPress& press : unit.keys) {
            const KanaLayoutKey* key = layout.keyAt(press.code);
            m_keys.push_back(Expected { press, key && !key->shifted.isNull() });
            m_keyKana += layout.kanaOf(press);
        }
        // For がか the keys are か, ゛, か and the unit ends are 2 and 3.
        m_unitEnd.push_back(int(m_keys.size()));
    }
    m_misses.assign(m_units.size(), 0);
    m_unitMs.assign(m_units.size(), 0);
    m_guide = m_keyKana;
}

KeyResult KanaJudge::press(KanaKeyPress key, qint64 ms)
{
    if (done())
        return KeyResult::Neutral;
    const Expected& expected = m_keys[std::size_t(m_pos)];
    // A wrong key leaves m_pos and the guide alone, so the same key is still expected; each
    // further wrong key adds another miss to the same unit.
    if (key.code != expected.press.code || (expected.shiftMatters && key.shift != expected.press.shift)) {
        ++m_misses[std::size_t(m_current)];
        return KeyResult::Wrong;
    }
    m_typed += m_guide[0];
    m_guide.remove(0, 1);
    ++m_pos;
    m_lastMs = ms;
    if (m_pos == m_unitEnd[std::size_t(m_current)]) {
        m_unitMs[std::size_t(m_current)] = ms;
        ++m_current;
    }
    return KeyResult::Right;
}

std::optional<KanaKeyPress> KanaJudge::nextKey() const
{
    if (done())
        return std::nullopt;
    return m_keys[std::size_t(m_pos)].press;
}

QList<KanaStroke> KanaJudge::records() const
{
    return done() ? completedRecords() : QList<KanaStroke>();
}

QList<KanaStroke> KanaJudge::completedRecords() const
{
    QList<KanaStroke> list;
    int begin = 0;
    qint64 previousMs = m_startMs;
    for (int k = 0; k < m_current; ++k) {
        const int end = m_unitEnd[std::size_t(k)];
        KanaStroke record;
        record.pos = k;
        record.kana = m_units[k];
        record.typed = m_keyKana.mid(begin, end - begin);
        record.misses = m_misses[std::size_t(k)];
        // Time runs from the end of the unit before, or from the previous word's last key for the
        // first unit: a start of 1000 with units complete at 1300 and 1450 gives 300 and 150. The
        // drill's very first unit has nothing to count from and gets -1.
        record.ms = (k == 0 && m_firstInDrill)
            ? -1
            : static_cast<int>(
                std::clamp<qint64>(m_unitMs[std::size_t(k)] - previousMs, -1, std::numeric_limits<int>::max()));
        list.append(record);
        begin = end;
        previousMs = m_unitMs[std::size_t(k)];
    }
    return list;
}

WordStart KanaJudge::nextStart() const
{
    // A word that took no key (nothing it could type) passes its own start on.
    if (m_lastMs < 0)
        return WordStart { m_firstInDrill, m_startMs, false };
    return WordStart { false, m_lastMs, false };
}

} // namespace keyflow
