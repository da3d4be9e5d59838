// What a judged word comes to once typed: each kana unit's keys, misses and time along the parse that
// finished it, and where the next word of the drill starts.
#include "wordjudge.h"

#include <algorithm>
#include <limits>

namespace keyflow {

QList<KanaStroke> WordJudge::records() const
{
    return m_done ? unitRecords(unitCount()) : QList<KanaStroke>();
}

QList<KanaStroke> WordJudge::completedRecords() const
{
    return unitRecords(m_current);
}

QList<KanaStroke> WordJudge::unitRecords(int count) const
{
    QList<KanaStroke> list;
    if (count <= 0)
        return list;
    std::vector<const Node*> path(m_units.size());
    for (int node = m_final; node >= 0 && m_nodes[std::size_t(node)].unit >= 0;
         node = m_nodes[std::size_t(node)].parent)
        path[std::size_t(m_nodes[std::size_t(node)].unit)] = &m_nodes[std::size_t(node)];
    // A claimed first key belongs to the previous word: the first unit's keys and time start after it.
    int begin = m_finalClaimed ? 1 : 0;
    qint64 previousMs = m_finalClaimed ? m_keyMs.front() : m_startMs;
    for (int k = 0; k < count; ++k) {
        const Node& node = *path[std::size_t(k)];
        const qint64 completedMs = m_keyMs[std::size_t(node.end) - 1];
        KanaStroke record;
        record.pos = k;
        record.kana = m_kana[k];
        record.typed = m_typed.mid(begin, node.end - begin);
        record.misses = m_misses[std::size_t(k)];
        record.ms = (k == 0 && m_firstInDrill)
            ? -1
            : static_cast<int>(std::clamp<qint64>(completedMs - previousMs, -1, std::numeric_limits<int>::max()));
        list.append(record);
        begin = node.end;
        previousMs = completedMs;
    }
    return list;
}

bool WordJudge::endedWithSingleN() const
{
    if (!m_done || m_units.empty())
        return false;
    // The last unit's spelling ends the keys: a single n is the only one-key spelling of ん.
    const Node& last = m_nodes[std::size_t(m_final)];
    return m_units.back().kind == Kind::N
        && last.end - (last.parent < 0 ? 0 : m_nodes[std::size_t(last.parent)].end) == 1;
}

qint64 WordJudge::previousNMs() const
{
    return m_finalClaimed ? m_keyMs.front() : -1;
}

WordStart WordJudge::nextStart() const
{
    // A word that took no key (nothing it could spell) passes its own start on.
    if (m_keyMs.empty())
        return WordStart { m_firstInDrill, m_startMs, m_afterSingleN, false };
    return WordStart { false, m_keyMs.back(), endedWithSingleN(), false };
}

} // namespace keyflow
