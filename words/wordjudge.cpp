// The romaji judge: every accepted spelling of a word followed key by key, and the guide.
#include "wordjudge.h"

#include <algorithm>
#include <array>
#include <limits>

namespace keyflow {

namespace {
    constexpr char NotVowelYN = 'V';

    // Every key a spelling may hold has a bit of a 64-bit set, so that a unit's first keys and
    // っ's doubling are one test.
    static_assert(SpellingKeys.size() <= 64);
    constexpr std::array<qint8, 128> KeyBits = [] {
        std::array<qint8, 128> bits {};
        bits.fill(-1);
        for (std::size_t i = 0; i < SpellingKeys.size(); ++i)
            bits[static_cast<unsigned char>(SpellingKeys[i])] = qint8(i);
        return bits;
    }();

    quint64 maskOf(char key)
    {
        const auto code = static_cast<unsigned char>(key);
        const int bit = code < KeyBits.size() ? KeyBits[code] : -1;
        return bit < 0 ? 0u : quint64(1) << bit;
    }

    // The guide does not show a doubled x or l: "xtsu" reads better than "xxa".
    bool guideDoubles(char c)
    {
        return SmallTsuDoubles(c) && c != 'x' && c != 'l';
    }

    quint64 maskWhere(bool (*test)(char))
    {
        quint64 mask = 0;
        for (char c = 'a'; c <= 'z'; ++c) {
            if (test(c))
                mask |= maskOf(c);
        }
        return mask;
    }

    const quint64 DoubleMask = maskWhere(SmallTsuDoubles);
    const quint64 VowelYNMask = maskWhere(IsVowelYN);

    // Whether a spelling starting with `first`, `second` meets what the previous unit asked.
    bool allows(char need, char first, char second)
    {
        if (need == 0)
            return true;
        if (need == NotVowelYN)
            return !IsVowelYN(first);
        return first == need || (need == 't' && first == 'c' && second == 'h');
    }

    bool allows(char need, const std::string& spelling)
    {
        return allows(need, spelling[0], spelling.size() > 1 ? spelling[1] : 0);
    }
} // namespace

KeySet KeySet::of(std::string_view keys)
{
    quint64 bits = 0;
    for (const char key : keys)
        bits |= maskOf(key);
    return KeySet(bits);
}

bool KeySet::contains(char key) const
{
    return (m_bits & maskOf(key)) != 0;
}

bool KeySet::containsAll(std::string_view keys) const
{
    return std::all_of(keys.begin(), keys.end(), [this](char key) { return contains(key); });
}

WordJudge::WordJudge(
    const KanaTable& table, QStringView reading, RomajiStyle style, const WordStart& start, KeySet guideKeys)
    : m_guideKeys(guideKeys)
    , m_startMs(start.previousKeyMs)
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
            u.singleAllowed = next ? (next->firstKeys & ~VowelYNMask) != 0 : !start.lastInDrill;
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
        if (u.kind == Kind::N && u.singleAllowed && (!next || !IsVowelYN(next->preferred[0]))) {
            u.preferred.assign(1, 'n'); // not = "n": GCC 12 warns falsely of overlapping copies there
            u.singleRank = -1;
        } else if (u.kind == Kind::SmallTsu && next && guideDoubles(next->preferred[0])) {
            u.preferred = std::string(1, next->preferred[0]);
        }
        if (u.preferred.empty())
            u.preferred = guideSpelling(u, 0);
        m_suffix[std::size_t(i)] = u.preferred + m_suffix[std::size_t(i) + 1];
    }
    m_nodes.reserve(64);
    if (m_afterSingleN) {
        m_nodes.push_back(Node { -1, -1, 0, 0 });
        m_nodes.push_back(Node { -1, -1, 1, 1 });
        m_live.push_back(State { 0, -1, 0, 0, false, 0 });
        m_live.push_back(State { 0, Claim, 0, 0, true, 1 });
    } else {
        m_live.push_back(State { 0, -1, 0, 0, false, -1 });
    }
    m_keyMs.reserve(32);
    update();
}

KeyResult WordJudge::press(char key, qint64 ms)
{
    if (m_done)
        return KeyResult::Neutral;
    m_next.clear();
    for (const State& s : m_live) {
        if (s.spelling == Claim) {
            if (key == 'n')
                keep(State { 0, -1, 0, 0, true, s.node }, m_next);
            continue;
        }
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
            keep(State { s.unit, s.spelling, s.pos + 1, 0, s.claimed, s.node }, m_next);
    }
    if (m_next.empty()) {
        ++m_misses[std::size_t(m_current)];
        // Only the key right after the previous word may finish its ん.
        std::erase_if(m_live, [](const State& s) { return s.spelling == Claim; });
        return KeyResult::Wrong;
    }
    m_live.swap(m_next);
    m_typed.append(QLatin1Char(key));
    m_keyMs.push_back(ms);
    update();
    return KeyResult::Right;
}

std::optional<char> WordJudge::nextKey() const
{
    if (m_done || m_guide.isEmpty())
        return std::nullopt;
    return m_guide.at(0).toLatin1();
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
            keep(State { from.unit, int(j), 1, 0, from.claimed, from.node }, next);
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
    keep(State { unit, -1, 0, unit < unitCount() ? need : char(0), from.claimed, node }, next);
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
    m_typedFrom = best->claimed ? 1 : 0;
    m_done = best->unit == unitCount();
    m_final = best->node;
    m_finalClaimed = best->claimed && !m_keyMs.empty();
    if (m_done) {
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
        if (x.kind == Kind::N && x.singleAllowed && allows(need, 'n', 0) && (!next || !IsVowelYN(next->preferred[0]))) {
            pick = "n";
            asks = NotVowelYN;
        } else if (x.kind == Kind::SmallTsu && next && guideDoubles(next->preferred[0])
            && allows(need, next->preferred[0], 0)) {
            pick = std::string(1, next->preferred[0]);
            asks = pick[0];
        }
        if (pick.empty())
            pick = guideSpelling(x, need);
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

std::string WordJudge::guideSpelling(const Unit& unit, char need) const
{
    const std::string* first = nullptr;
    for (std::size_t j = 0; j < unit.spellings->size(); ++j) {
        const std::string& spelling = (*unit.spellings)[j];
        if (int(j) == unit.single || !allows(need, spelling))
            continue;
        if (m_guideKeys.isAll() || m_guideKeys.containsAll(spelling))
            return spelling;
        if (!first)
            first = &spelling;
    }
    return first ? *first : std::string();
}

QString PreferredSpelling(const KanaTable& table, QStringView reading, RomajiStyle style, KeySet guideKeys)
{
    return WordJudge(table, reading, style, {}, guideKeys).guide();
}

} // namespace keyflow
