// One romaji drill: its words one after the other, the keys judged, the result and the stored form.
#include "romajidrill.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <limits>

namespace keyflow {

RomajiDrill::RomajiDrill(
    const KanaTable& table, const QList<Word>& words, RomajiStyle style, const QString& listName, KeySet guideKeys)
    : m_table(table)
    , m_words(words)
    , m_style(style)
    , m_list(listName)
    , m_guideKeys(guideKeys)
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

KeyResult RomajiDrill::press(char key, qint64 ms)
{
    if (m_finished)
        return KeyResult::Neutral;
    const KeyResult verdict = m_judge->press(key, ms);
    if (verdict == KeyResult::Neutral)
        return verdict;
    if (m_firstMs < 0)
        m_firstMs = ms;
    m_lastMs = ms;
    ++m_keys;
    if (verdict == KeyResult::Wrong)
        ++m_misses;
    if (m_judge->done()) {
        giveBackSecondN();
        keepUnits(m_judge->records());
        const WordStart next = m_judge->nextStart();
        ++m_index;
        m_finished = m_index >= wordCount();
        if (!m_finished)
            startWord(next);
    }
    return verdict;
}

void RomajiDrill::giveBackSecondN()
{
    // The word's first key made the previous word's single-n ん nn: the ん ends at that key.
    const qint64 secondN = m_judge->previousNMs();
    if (secondN >= 0 && !m_units.isEmpty()) {
        KanaStroke& n = m_units.last();
        n.typed += u'n';
        if (n.ms >= 0)
            n.ms = static_cast<int>(
                std::clamp<qint64>(n.ms + secondN - m_start.previousKeyMs, 0, std::numeric_limits<int>::max()));
    }
}

void RomajiDrill::keepUnits(const QList<UnitRecord>& records)
{
    for (qsizetype pos = 0; pos < records.size(); ++pos) {
        const UnitRecord& unit = records.at(pos);
        m_units.append(KanaStroke { m_index, int(pos), unit.kana, unit.typed, unit.misses,
            static_cast<int>(std::clamp<qint64>(unit.ms, -1, std::numeric_limits<int>::max())) });
    }
    if (!records.isEmpty())
        ++m_typedEntries;
}

void RomajiDrill::append(const QList<Word>& words)
{
    if (m_finished || words.isEmpty())
        return;
    const bool wasLast = m_index + 1 >= wordCount();
    m_words += words;
    // The entry being typed was the last: where none of its keys is typed yet, it is no longer.
    if (wasLast && m_judge->typed().isEmpty() && m_judge->previousNMs() < 0)
        startWord(m_start);
}

void RomajiDrill::cutShort(qint64 endMs)
{
    if (m_finished)
        return;
    giveBackSecondN();
    keepUnits(m_judge->completedRecords());
    if (m_firstMs >= 0)
        m_lastMs = std::max(m_lastMs, endMs);
    m_finished = true;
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
    result.ms = m_firstMs < 0 ? 0 : m_lastMs - m_firstMs;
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
    result.weakest = order.first(std::min<qsizetype>(5, order.size()));
    return result;
}

WordRun RomajiDrill::run(const QString& id, const QDateTime& moment) const
{
    const RomajiResult done = result();
    return WordRun { id, moment, m_list, m_typedEntries, done.kana, done.keys, done.misses,
        static_cast<int>(std::min<qint64>(done.ms, std::numeric_limits<int>::max())), m_units };
}

QString RomajiResultText(const RomajiResult& result)
{
    const QLocale c = QLocale::c();
    const double minutes = double(std::max<qint64>(result.ms, 1)) / 60000.0;
    const double accuracy = result.keys > 0 ? 100.0 * (result.keys - result.misses) / result.keys : 100.0;
    QString text = QStringLiteral("%1秒　%2かな/分　%3キー/分　正確さ %4%")
                       .arg(c.toString(double(result.ms) / 1000.0, 'f', 1))
                       .arg(qRound(result.kana / minutes))
                       .arg(qRound(result.keys / minutes))
                       .arg(c.toString(accuracy, 'f', 1));
    if (!result.weakest.isEmpty())
        text += u'\n' + QStringLiteral("苦手なかな: ") + result.weakest.join(QStringLiteral("、"));
    return text;
}

} // namespace keyflow
