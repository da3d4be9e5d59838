// Drawing a drill from a list: at random, or rich in what the learner misses, in either input.
#include "drilldraw.h"

#include "wordjudge.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

namespace keyflow {

namespace {
    // The first `count` entries of `items` become a uniform random choice, in random order.
    template <typename T> void shuffleFront(std::vector<T>& items, qsizetype count, QRandomGenerator& random)
    {
        const auto n = qsizetype(items.size());
        for (qsizetype i = 0; i < std::min(count, n); ++i) {
            // Swaps into place i an item drawn from i to the end, so no item is chosen twice. With
            // n = 5 and i = 2, bounded(3) gives 0 to 2 and j is 2 to 4.
            const auto j = i + qsizetype(random.bounded(quint64(n - i)));
            std::swap(items[std::size_t(i)], items[std::size_t(j)]);
        }
    }

    // The pool of troubled words a weakest drill is drawn from, for each word of the drill.
    constexpr int PoolFactor = 3;

    // A drill rich in what the learner misses, by the input's score of a word.
    QList<Word> DrawWeakestBy(const QList<Word>& words, const std::function<double(const Word&)>& scoreOf,
        QRandomGenerator& random, int count)
    {
        struct Scored {
            qsizetype index;
            double score;
        };
        std::vector<Scored> troubled;
        std::vector<qsizetype> untroubled;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const double score = scoreOf(words[i]);
            // Only scores above 0 may enter `troubled`: the draw below divides by the score.
            if (score > 0)
                troubled.push_back(Scored { i, score });
            else
                untroubled.push_back(i);
        }
        // A stable sort keeps words of equal score in list order, so the cut below does not depend
        // on chance.
        std::stable_sort(
            troubled.begin(), troubled.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
        // Cuts the pool to the best 3 × count words: 30 for a drill of 10. A negative count is
        // taken as 0 before the conversion to an unsigned size, where it would turn huge.
        troubled.resize(std::min(troubled.size(), std::size_t(std::max(count, 0)) * PoolFactor));

        // Weighted draw without replacement: each word's key is u^(1/score), the largest keys win.
        std::vector<std::pair<double, qsizetype>> keyed;
        keyed.reserve(troubled.size());
        // A higher score pulls the key towards 1. For the same u = 0.5, score 2 gives about 0.71
        // and score 0.5 gives 0.25, yet a lucky u can still put the weaker score first.
        for (const Scored& s : troubled)
            keyed.emplace_back(std::pow(random.generateDouble(), 1.0 / s.score), s.index);
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

        std::vector<qsizetype> chosen;
        for (std::size_t i = 0; i < keyed.size() && qsizetype(chosen.size()) < count; ++i)
            chosen.push_back(keyed[i].second);
        // Only as many places as the troubled words left open are shuffled; with none open the
        // call changes nothing.
        shuffleFront(untroubled, count - qsizetype(chosen.size()), random);
        for (std::size_t i = 0; i < untroubled.size() && qsizetype(chosen.size()) < count; ++i)
            chosen.push_back(untroubled[i]);
        // Without this last shuffle the drill would run from the largest key down, with the
        // fill-up words always at its end.
        shuffleFront(chosen, qsizetype(chosen.size()), random);

        QList<Word> drill;
        for (const qsizetype index : chosen)
            drill.append(words[index]);
        return drill;
    }

} // namespace

QList<Word> DrawDrill(const QList<Word>& words, QRandomGenerator& random, int count)
{
    std::vector<qsizetype> order(std::size_t(words.size()));
    // Indexes are shuffled instead of words, so the caller's list stays as it is and only the
    // drawn words are copied.
    std::iota(order.begin(), order.end(), 0);
    shuffleFront(order, count, random);
    QList<Word> drill;
    for (qsizetype i = 0; i < std::min<qsizetype>(count, words.size()); ++i)
        drill.append(words[order[std::size_t(i)]]);
    return drill;
}

// The score is a sum, not an average: a kana or letter that occurs twice counts twice, and a long
// word can outscore a short one with the same rates.
double WeaknessScore(const Word& word, const KanaTable& table, RomajiStyle style, const MissRates& rates)
{
    double score = 0;
    for (const QString& kana : table.split(word.reading))
        score += rates.kana.value(kana);
    for (const QChar letter : PreferredSpelling(table, word.reading, style))
        score += rates.letters.value(letter);
    return score;
}

// A reading the layout cannot type keeps the score 0, which places the word among the fill-up
// words of DrawWeakestBy.
double WeaknessScore(const Word& word, const KanaLayout& layout, const MissRates& rates)
{
    double score = 0;
    if (const std::optional<std::vector<KanaInputUnit>> units = layout.unitsOf(word.reading)) {
        for (const KanaInputUnit& unit : *units)
            score += rates.kana.value(unit.kana);
    }
    return score;
}

QList<Word> DrawWeakest(const QList<Word>& words, const KanaTable& table, RomajiStyle style, const MissRates& rates,
    QRandomGenerator& random, int count)
{
    // The lambda holds references to the arguments, which is enough because DrawWeakestBy calls it
    // only before it returns.
    return DrawWeakestBy(
        words, [&](const Word& word) { return WeaknessScore(word, table, style, rates); }, random, count);
}

QList<Word> DrawWeakest(
    const QList<Word>& words, const KanaLayout& layout, const MissRates& rates, QRandomGenerator& random, int count)
{
    return DrawWeakestBy(
        words, [&](const Word& word) { return WeaknessScore(word, layout, rates); }, random, count);
}

} // namespace keyflow
