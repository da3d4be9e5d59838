// One drill in either input: its entries one after the other, the keys judged, the result and the stored
// form.
#include "romajidrill.h"

#include "drillkeys.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <utility>

namespace keyflow {

RomajiDrill::RomajiDrill(const KanaTable& table, const QList<Word>& words, RomajiStyle style, const QString& listName,
    qint64 startMs, KeySet guideKeys)
    : RomajiDrill(
        KanaInput::Romaji,
        [&table, style, guideKeys](QStringView reading, const WordStart& start) -> std::unique_ptr<EntryJudge> {
            return std::make_unique<RomajiEntry>(table, reading, style, start, guideKeys);
        },
        [&table](QStringView reading) { return table.canSpell(reading); }, words, listName, startMs)
{
}

RomajiDrill::RomajiDrill(const KanaLayout& layout, const QList<Word>& words, const QString& listName, qint64 startMs)
    : RomajiDrill(
        KanaInput::Kana,
        [&layout](QStringView reading, const WordStart& start) -> std::unique_ptr<EntryJudge> {
            return std::make_unique<KanaEntry>(layout, reading, start);
        },
        [&layout](QStringView reading) { return layout.canType(reading); }, words, listName, startMs)
{
}

RomajiDrill::RomajiDrill(KanaInput input, JudgeMaker makeJudge, const std::function<bool(QStringView)>& canType,
    const QList<Word>& words, const QString& listName, qint64 startMs)
    : m_input(input)
    , m_makeJudge(std::move(makeJudge))
    , m_canType(canType)
    , m_list(listName)
    , m_startMs(startMs)
{
    // An entry the input cannot type would wait for keys no one can press.
    for (const Word& word : words) {
        if (canType(word.reading))
            m_words.append(word);
        else
            ++m_leftOut;
    }
    m_finished = m_words.isEmpty();
    startWord(WordStart {});
}

const Word& RomajiDrill::word() const
{
    static const Word none;
    return m_words.isEmpty() ? none : m_words.at(std::min(m_index, wordCount() - 1));
}

void RomajiDrill::startWord(const WordStart& start)
{
    m_start = start;
    m_start.lastInDrill = m_index + 1 >= wordCount();
    m_judge = m_makeJudge(m_finished ? QStringView() : QStringView(word().reading), m_start);
}

KeyResult RomajiDrill::press(const InputKey& key, qint64 ms, bool repeat)
{
    if (m_finished)
        return KeyResult::Neutral;
    InputKey judged = key;
    if (repeat) {
        if (m_heldKey != key || m_heldMissed)
            return KeyResult::Neutral;
        // Judged as a key no entry holds: the hold's one miss, of the unit being typed.
        judged = m_input == KanaInput::Kana ? InputKey(KanaKeyPress {}) : InputKey(NoSpellingKey);
    } else {
        m_heldKey = key;
    }
    const KeyResult verdict = m_judge->press(judged, ms);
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

void RomajiDrill::keepUnits(const QList<KanaStroke>& records)
{
    for (KanaStroke unit : records) {
        unit.word = m_index;
        m_units.append(unit);
    }
    if (!records.isEmpty())
        ++m_typedEntries;
}

void RomajiDrill::append(const QList<Word>& words)
{
    if (m_finished)
        return;
    const bool wasLast = m_index + 1 >= wordCount();
    for (const Word& word : words) {
        if (m_canType(word.reading))
            m_words.append(word);
        else
            ++m_leftOut;
    }
    // The entry being typed was the last: where none of its keys is typed yet, it is no longer.
    if (wasLast && m_index + 1 < wordCount() && m_judge->typed().isEmpty() && m_judge->previousNMs() < 0)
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

std::optional<InputKey> RomajiDrill::nextInputKey() const
{
    return m_finished ? std::nullopt : m_judge->nextKey();
}

char RomajiDrill::nextKey() const
{
    const std::optional<InputKey> next = nextInputKey();
    const char* letter = next ? std::get_if<char>(&*next) : nullptr;
    return letter ? *letter : 0;
}

std::optional<KanaKeyPress> RomajiDrill::nextKanaKey() const
{
    const std::optional<InputKey> next = nextInputKey();
    const KanaKeyPress* press = next ? std::get_if<KanaKeyPress>(&*next) : nullptr;
    return press ? std::optional<KanaKeyPress>(*press) : std::nullopt;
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
    WordRun run { id, moment, m_list, m_typedEntries, done.kana, done.keys, done.misses,
        static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max())), m_units };
    run.input = m_input;
    return run;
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
    return text + u'\n' + WeakestKanaText(result);
}

QString WeakestKanaText(const RomajiResult& result)
{
    if (result.weakest.isEmpty())
        return QStringLiteral("ミスしたかなはありません。");
    return QStringLiteral("苦手なかな: ") + result.weakest.join(QStringLiteral("、"));
}

} // namespace keyflow
