// One romaji drill: its words one after the other, the keys judged, the result and the stored form.
#include "romajidrill.h"

#include "drillkeys.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <limits>

namespace keyflow {

RomajiDrill::RomajiDrill(const KanaTable& table, const QList<Word>& words, RomajiStyle style, const QString& listName,
    qint64 startMs, KeySet guideKeys)
    : m_table(table)
    , m_words(words)
    , m_style(style)
    , m_list(listName)
    , m_guideKeys(guideKeys)
    , m_startMs(startMs)
{
    m_finished = m_words.isEmpty();
    startWord(WordStart {});
}

void RomajiDrill::startWord(const WordStart& start)
{
    m_start = start;
    m_start.lastInDrill = m_index + 1 >= wordCount();
    m_judge = std::make_unique<WordJudge>(
        m_table, m_finished ? QStringView() : QStringView(word().reading), m_style, m_start, m_guideKeys);
}

KeyResult RomajiDrill::press(char key, qint64 ms, bool repeat)
{
    if (m_finished)
        return KeyResult::Neutral;
    if (repeat) {
        if (key != m_heldKey || m_heldMissed)
            return KeyResult::Neutral;
        // Judged as a key no spelling holds: the hold's one miss, of the unit being typed.
        key = NoSpellingKey;
    } else {
        m_heldKey = key;
    }
    const KeyResult verdict = m_judge->press(key, ms);
    if (verdict == KeyResult::Neutral)
        return verdict;
    m_heldMissed = verdict == KeyResult::Wrong;
    if (m_firstMs < 0)
        m_firstMs = ms;
    m_lastMs = ms;
    ++m_keys;
    if (verdict == KeyResult::Wrong)
        ++m_misses;
    if (m_judge->done()) {
        // The word's first key made the previous word's single-n ん nn: the ん ends at that key.
        const qint64 secondN = m_judge->previousNMs();
        if (secondN >= 0 && !m_units.isEmpty()) {
            KanaStroke& n = m_units.last();
            n.typed += u'n';
            if (n.ms >= 0)
                n.ms = static_cast<int>(
                    std::clamp<qint64>(n.ms + secondN - m_start.previousKeyMs, 0, std::numeric_limits<int>::max()));
        }
        const QList<UnitRecord> records = m_judge->records();
        for (qsizetype pos = 0; pos < records.size(); ++pos) {
            const UnitRecord& unit = records.at(pos);
            m_units.append(KanaStroke { m_index, int(pos), unit.kana, unit.typed, unit.misses,
                static_cast<int>(std::clamp<qint64>(unit.ms, -1, std::numeric_limits<int>::max())) });
        }
        const WordStart next = m_judge->nextStart();
        ++m_index;
        m_finished = m_index >= wordCount();
        if (!m_finished)
            startWord(next);
    }
    return verdict;
}

char RomajiDrill::nextKey() const
{
    if (m_finished || m_judge->guide().isEmpty())
        return 0;
    return static_cast<char>(m_judge->guide().at(0).toLatin1());
}

RomajiResult RomajiDrill::result() const
{
    RomajiResult result;
    result.ms = m_lastMs < 0 ? 0 : std::max<qint64>(0, m_lastMs - m_startMs);
    result.kana = int(m_units.size());
    result.keys = m_keys;
    result.misses = m_misses;
    struct Tally {
        int count = 0;
        int misses = 0;
        qint64 ms = 0;
    };
    QHash<QString, Tally> tallies;
    QStringList order;
    for (const KanaStroke& unit : m_units) {
        // The weakest kana: a sentence's marks, digits, latin letters and spaces are no kana.
        if (!IsKana(unit.kana))
            continue;
        if (!tallies.contains(unit.kana))
            order.append(unit.kana);
        Tally& tally = tallies[unit.kana];
        ++tally.count;
        tally.misses += unit.misses;
        tally.ms += std::max(unit.ms, 0);
    }
    // The most misses for each time the kana came, then the slowest.
    std::stable_sort(order.begin(), order.end(), [&tallies](const QString& a, const QString& b) {
        const Tally& x = tallies[a];
        const Tally& y = tallies[b];
        const double left = double(x.misses) * y.count;
        const double right = double(y.misses) * x.count;
        if (left != right)
            return left > right;
        return double(x.ms) * y.count > double(y.ms) * x.count;
    });
    // A kana typed without a miss is no weak spot, however slow.
    order.removeIf([&tallies](const QString& kana) { return tallies[kana].misses == 0; });
    result.weakest = order.first(std::min<qsizetype>(5, order.size()));
    return result;
}

WordRun RomajiDrill::run(const QString& id, const QDateTime& moment) const
{
    // The records keep what they always kept: every key judged, wrong ones included (the right keys
    // are keys - misses), and the time from the first key to the last.
    const RomajiResult done = result();
    const qint64 ms = m_firstMs < 0 ? 0 : m_lastMs - m_firstMs;
    return WordRun { id, moment, m_list, wordCount(), done.kana, done.keys, done.misses,
        static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max())), m_units };
}

QString RomajiResultText(const RomajiResult& result)
{
    const QLocale c = QLocale::c();
    const double minutes = double(std::max<qint64>(result.ms, 1)) / 60000.0;
    const double accuracy = result.keys > 0 ? 100.0 * (result.keys - result.misses) / result.keys : 100.0;
    QString text = QStringLiteral("%1秒　%2かな/分　%3キー/分　正確さ %4%")
                       .arg(c.toString(double(result.ms) / 1000.0, 'f', 1))
                       .arg(qRound(result.kana / minutes))
                       .arg(qRound(result.rightKeys() / minutes))
                       .arg(c.toString(accuracy, 'f', 1));
    text += u'\n';
    if (result.weakest.isEmpty())
        text += QStringLiteral("ミスしたかなはありません。");
    else
        text += QStringLiteral("苦手なかな: ") + result.weakest.join(QStringLiteral("、"));
    return text;
}

} // namespace keyflow
