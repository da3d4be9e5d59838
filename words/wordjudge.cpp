// The word judge: every live parse of the keys followed at once, and the guide.
#include "wordjudge.h"

#include <algorithm>
#include <limits>

namespace keyflow {

namespace {
    constexpr char NotVowelYN = 'V';

    int keyBit(char key)
    {
        if (key >= 'a' && key <= 'z')
            return key - 'a';
        if (key == '-')
            return 26;
        if (key == '\'')
            return 27;
        return -1;
    }

    quint32 maskOf(char key)
    {
        const int bit = keyBit(key);
        return bit < 0 ? 0u : 1u << bit;
    }

    bool isVowelYN(char c)
    {
        return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o' || c == 'y' || c == 'n';
    }

    // っ may take any consonant but n by doubling (y, w, x and l included, as the input methods do).
    bool doubles(char c)
    {
        return c >= 'a' && c <= 'z' && c != 'n' && c != 'a' && c != 'i' && c != 'u' && c != 'e' && c != 'o';
    }

    // The guide does not show a doubled x or l: "xtsu" reads better than "xxa".
    bool guideDoubles(char c)
    {
        return doubles(c) && c != 'x' && c != 'l';
    }

    quint32 maskWhere(bool (*test)(char))
    {
        quint32 mask = 0;
        for (char c = 'a'; c <= 'z'; ++c) {
            if (test(c))
                mask |= maskOf(c);
        }
        return mask;
    }

    const quint32 DoubleMask = maskWhere(doubles);
    const quint32 VowelYNMask = maskWhere(isVowelYN);

    // Whether a spelling starting with `first`, `second` meets what the previous unit asked.
    bool allows(char need, char first, char second)
    {
        if (need == 0)
            return true;
        if (need == NotVowelYN)
            return !isVowelYN(first);
        return first == need || (need == 't' && first == 'c' && second == 'h');
    }

    bool allows(char need, const std::string& spelling)
    {
        return allows(need, spelling[0], spelling.size() > 1 ? spelling[1] : 0);
    }
} // namespace

WordJudge::WordJudge(const KanaTable& table, QStringView reading, RomajiStyle style, const WordStart& start)
    : m_startMs(start.previousKeyMs)
    , m_firstInDrill(start.firstInDrill)
    , m_afterSingleN(start.afterSingleN)
{
    const QList<int> indices = table.unitIndices(reading);
    if (indices.isEmpty() || indices.contains(-1)) {
        m_done = true;
        return;
    }
    const int count = int(indices.size());
    m_units.resize(std::size_t(count));
    m_suffix.resize(std::size_t(count) + 1);
    m_misses.assign(std::size_t(count), 0);
    for (const int index : indices)
        m_kana << table.unit(index).kana;
    // Right to left: what a unit may start with, and its preferred spelling, depend on the next one.
    for (int i = count - 1; i >= 0; --i) {
        const QString& kana = m_kana[i];
        Unit& u = m_units[std::size_t(i)];
        const Unit* next = i + 1 < count ? &m_units[std::size_t(i) + 1] : nullptr;
        u.spellings = &table.spellings(indices[i], style);
        u.kind = kana == u"ん" ? Kind::N : (kana == u"っ" ? Kind::SmallTsu : Kind::Plain);
        u.single = -1;
        u.singleAllowed = false;
        u.firstKeys = 0;
        u.doubleKeys = 0;
        u.hasCh = false;
        for (std::size_t j = 0; j < u.spellings->size(); ++j) {
            const std::string& spelling = (*u.spellings)[j];
            u.firstKeys |= maskOf(spelling[0]);
            u.hasCh = u.hasCh || spelling.starts_with("ch");
            if (u.kind == Kind::N && spelling == "n")
                u.single = int(j);
        }
        if (u.kind == Kind::N && u.single >= 0)
            u.singleAllowed = !next || (next->firstKeys & ~VowelYNMask) != 0;
        if (u.kind == Kind::SmallTsu && next) {
            u.doubleKeys = next->firstKeys & DoubleMask;
            if (next->hasCh)
                u.doubleKeys |= maskOf('t');
            u.firstKeys |= u.doubleKeys;
        }

        u.preferred.clear();
        // Where the guide would not show the single n (before う, which may also be wu), it ranks
        // after ん's other spellings, so that the guide keeps to nn.
        u.singleRank = int(u.spellings->size());
        if (u.kind == Kind::N && u.singleAllowed && (!next || !isVowelYN(next->preferred[0]))) {
            u.preferred.assign(1, 'n'); // not = "n": GCC 12 warns falsely of overlapping copies there
            u.singleRank = -1;
        } else if (u.kind == Kind::SmallTsu && next && guideDoubles(next->preferred[0])) {
            u.preferred = std::string(1, next->preferred[0]);
        }
        for (std::size_t j = 0; u.preferred.empty() && j < u.spellings->size(); ++j) {
            if (int(j) != u.single)
                u.preferred = (*u.spellings)[j];
        }
        m_suffix[std::size_t(i)] = u.preferred + m_suffix[std::size_t(i) + 1];
    }
    m_live.push_back(State { 0, -1, 0, 0, -1 });
    m_nodes.reserve(64);
    m_keyMs.reserve(32);
    update();
}

KeyResult WordJudge::press(char key, qint64 ms)
{
    if (m_done)
        return KeyResult::Neutral;
    if (m_afterSingleN) {
        m_afterSingleN = false;
        if (key == 'n') {
            // The previous word's ん was meant as nn; its time is over only now.
            m_startMs = ms;
            return KeyResult::Neutral;
        }
    }
    m_next.clear();
    for (const State& s : m_live) {
        if (s.spelling < 0) {
            start(s, key, m_next);
            continue;
        }
        const std::string& spelling = (*m_units[std::size_t(s.unit)].spellings)[std::size_t(s.spelling)];
        if (spelling[std::size_t(s.pos)] != key)
            continue;
        if (s.pos + 1 == int(spelling.size()))
            complete(s, s.spelling, 0, m_next);
        else
            keep(State { s.unit, s.spelling, s.pos + 1, 0, s.node }, m_next);
    }
    if (m_next.empty()) {
        ++m_misses[std::size_t(m_current)];
        return KeyResult::Wrong;
    }
    m_live.swap(m_next);
    m_typed.append(QLatin1Char(key));
    m_keyMs.push_back(ms);
    update();
    return KeyResult::Right;
}

void WordJudge::start(const State& from, char key, std::vector<State>& next)
{
    const Unit& u = m_units[std::size_t(from.unit)];
    const bool last = from.unit + 1 == unitCount();
    for (std::size_t j = 0; j < u.spellings->size(); ++j) {
        const std::string& spelling = (*u.spellings)[j];
        if (spelling[0] != key || !allows(from.need, spelling))
            continue;
        if (int(j) == u.single) {
            if (u.singleAllowed)
                complete(from, u.singleRank, last ? 0 : NotVowelYN, next);
        } else if (spelling.size() == 1) {
            complete(from, int(j), 0, next);
        } else {
            keep(State { from.unit, int(j), 1, 0, from.node }, next);
        }
    }
    if ((u.doubleKeys & maskOf(key)) != 0 && allows(from.need, key, 0)) {
        // A doubled x or l ranks after っ's own spellings, as the guide never shows it.
        complete(from, guideDoubles(key) ? -1 : int(u.spellings->size()), key, next);
    }
}

void WordJudge::complete(const State& from, int rank, char need, std::vector<State>& next)
{
    const int node = int(m_nodes.size());
    m_nodes.push_back(Node { from.node, from.unit, rank, int(m_typed.size()) + 1 });
    const int unit = from.unit + 1;
    keep(State { unit, -1, 0, unit < unitCount() ? need : char(0), node }, next);
}

void WordJudge::keep(const State& state, std::vector<State>& next) const
{
    for (State& other : next) {
        if (other.unit == state.unit && other.spelling == state.spelling && other.pos == state.pos
            && other.need == state.need) {
            if (before(state, other))
                other = state;
            return;
        }
    }
    next.push_back(state);
}

// The preferred of two parses of the same keys: at the first unit where their choices differ, the
// one earlier in the style's order.
bool WordJudge::before(const State& a, const State& b) const
{
    int unitA = a.unit;
    int unitB = b.unit;
    int rankA = std::max(a.spelling, 0);
    int rankB = std::max(b.spelling, 0);
    int nodeA = a.node;
    int nodeB = b.node;
    const auto step = [this](int& unit, int& rank, int& node) {
        const Node& n = m_nodes[std::size_t(node)];
        unit = n.unit;
        rank = n.rank;
        node = n.parent;
    };
    while (unitA > unitB)
        step(unitA, rankA, nodeA);
    while (unitB > unitA)
        step(unitB, rankB, nodeB);
    // Both chains below now hold one node per unit, so they meet at the latest at the empty chain.
    while (nodeA != nodeB) {
        step(unitA, rankA, nodeA);
        step(unitB, rankB, nodeB);
    }
    if (rankA != rankB)
        return rankA < rankB;
    return a.unit > b.unit || (a.unit == b.unit && a.pos > b.pos);
}

bool WordJudge::satisfies(char need, int unit) const
{
    return allows(need, m_units[std::size_t(unit)].preferred);
}

void WordJudge::update()
{
    const State* best = nullptr;
    // A parse that has finished the word wins: the word is done.
    for (const State& s : m_live) {
        if (!best) {
            best = &s;
            continue;
        }
        const bool finished = s.unit == unitCount();
        if (finished != (best->unit == unitCount())) {
            if (finished)
                best = &s;
        } else if (before(s, *best)) {
            best = &s;
        }
    }
    m_current = best->unit;
    m_done = best->unit == unitCount();
    if (m_done) {
        m_final = best->node;
        m_guide.clear();
        return;
    }
    std::string rest;
    if (best->spelling >= 0) {
        const std::string& spelling = (*m_units[std::size_t(best->unit)].spellings)[std::size_t(best->spelling)];
        rest = spelling.substr(std::size_t(best->pos)) + m_suffix[std::size_t(best->unit) + 1];
    } else {
        rest = completion(best->unit, best->need);
    }
    m_guide = QString::fromLatin1(rest.data(), qsizetype(rest.size()));
}

// The preferred spelling from a unit's start to the end of the word, the first unit meeting
// what the previous one asked of it.
std::string WordJudge::completion(int unit, char need) const
{
    std::string out;
    for (int u = unit; u < unitCount(); ++u) {
        if (need == 0 || satisfies(need, u)) {
            out += m_suffix[std::size_t(u)];
            break;
        }
        const Unit& x = m_units[std::size_t(u)];
        const Unit* next = u + 1 < unitCount() ? &m_units[std::size_t(u) + 1] : nullptr;
        std::string pick;
        char asks = 0;
        if (x.kind == Kind::N && x.singleAllowed && allows(need, 'n', 0) && (!next || !isVowelYN(next->preferred[0]))) {
            pick = "n";
            asks = NotVowelYN;
        } else if (x.kind == Kind::SmallTsu && next && guideDoubles(next->preferred[0])
            && allows(need, next->preferred[0], 0)) {
            pick = std::string(1, next->preferred[0]);
            asks = pick[0];
        }
        for (std::size_t j = 0; pick.empty() && j < x.spellings->size(); ++j) {
            if (int(j) != x.single && allows(need, (*x.spellings)[j]))
                pick = (*x.spellings)[j];
        }
        if (pick.empty() && (x.doubleKeys & maskOf(need)) != 0) {
            pick = std::string(1, need);
            asks = need;
        }
        if (pick.empty())
            pick = x.preferred;
        out += pick;
        need = asks;
    }
    return out;
}

QList<KanaStroke> WordJudge::records() const
{
    QList<KanaStroke> list;
    if (!m_done || m_units.empty())
        return list;
    std::vector<const Node*> path(m_units.size());
    for (int node = m_final; node >= 0; node = m_nodes[std::size_t(node)].parent)
        path[std::size_t(m_nodes[std::size_t(node)].unit)] = &m_nodes[std::size_t(node)];
    int begin = 0;
    qint64 previousMs = m_startMs;
    for (int k = 0; k < unitCount(); ++k) {
        const Node& node = *path[std::size_t(k)];
        const qint64 completedMs = m_keyMs[std::size_t(node.end) - 1];
        KanaStroke record;
        record.pos = k;
        record.kana = m_kana[k];
        record.typed = m_typed.mid(begin, node.end - begin);
        record.misses = m_misses[std::size_t(k)];
        record.ms = (k == 0 && m_firstInDrill)
            ? -1
            : static_cast<int>(std::min<qint64>(completedMs - previousMs, std::numeric_limits<int>::max()));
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

WordStart WordJudge::nextStart() const
{
    // A word that took no key (nothing it could spell) passes its own start on.
    if (m_keyMs.empty())
        return WordStart { m_firstInDrill, m_startMs, m_afterSingleN };
    return WordStart { false, m_keyMs.back(), endedWithSingleN() };
}

QString PreferredSpelling(const KanaTable& table, QStringView reading, RomajiStyle style)
{
    return WordJudge(table, reading, style).guide();
}

} // namespace keyflow
