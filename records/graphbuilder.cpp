// The graph window's data made from the store's numbers of the period.
#include "graphbuilder.h"

#include "keyboardlayout.h"
#include "recordlines.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace keyflow {

namespace {

    double MissRate(const GraphLetter& letter)
    {
        return letter.typed > 0 ? double(letter.misses) / double(letter.typed) : 0.0;
    }

    QColor Mix(const QColor& a, const QColor& b, double t)
    {
        const auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
        return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
    }

} // namespace

int GraphLastDayIndex(const QString& weekText)
{
    bool ok = false;
    const double weeks = weekText.toDouble(&ok);
    return LastDayIndex(ok && std::isfinite(weeks) ? weekText : QStringLiteral("1"));
}

QColor MissRateColor(double rate)
{
    static const QColor none(200, 235, 200);
    static const QColor some(255, 236, 140);
    static const QColor many(240, 110, 100);
    const double t = std::clamp(rate * 8.0, 0.0, 1.0);
    return t < 0.5 ? Mix(none, some, t * 2) : Mix(some, many, (t - 0.5) * 2);
}

QList<char> WeakestLetters(const std::array<GraphLetter, 26>& letters, int count)
{
    QList<const GraphLetter*> typed;
    for (const GraphLetter& letter : letters) {
        if (letter.typed > 0)
            typed.append(&letter);
    }
    std::stable_sort(typed.begin(), typed.end(), [](const GraphLetter* a, const GraphLetter* b) {
        // Compared as fractions, so that equal rates are equal; in doubles, since the counts may be large.
        const double left = double(a->misses) * double(b->typed);
        const double right = double(b->misses) * double(a->typed);
        if (left != right)
            return left > right;
        return a->meanMs > b->meanMs;
    });
    QList<char> weakest;
    for (const GraphLetter* letter : typed.first(std::min<qsizetype>(count, typed.size())))
        weakest.append(letter->letter);
    return weakest;
}

QString WeakestText(const std::array<GraphLetter, 26>& letters)
{
    const QList<char> weakest = WeakestLetters(letters);
    if (weakest.isEmpty())
        return QStringLiteral("この期間に打ったキーの記録はありません。");
    const QLocale c = QLocale::c();
    QStringList parts;
    for (char letter : weakest) {
        const GraphLetter& stats = letters.at(static_cast<size_t>(letter - 'A'));
        const QString time
            = stats.meanMs < 0 ? QStringLiteral("時間なし") : QStringLiteral("%1ミリ秒").arg(stats.meanMs);
        parts.append(QStringLiteral("%1（ミス率 %2%、%3）")
                         .arg(QString(QLatin1Char(letter)), c.toString(MissRate(stats) * 100, 'f', 1), time));
    }
    return QStringLiteral("苦手なキー: ") + parts.join(QStringLiteral("、"));
}

GraphData BuildGraphData(const GraphNumbers& numbers)
{
    GraphData data;
    data.from = numbers.from;
    data.to = numbers.to;
    for (const DrillDayNumbers& day : numbers.days) {
        GraphDay shown;
        shown.day = day.day;
        shown.best = day.best;
        shown.runs = static_cast<int>(std::min<qint64>(day.runs, std::numeric_limits<int>::max()));
        data.days.append(shown);
    }
    for (size_t i = 0; i < data.letters.size(); ++i) {
        const LetterNumbers& sums = numbers.letters.at(i);
        GraphLetter& letter = data.letters[i];
        letter.letter = static_cast<char>('A' + i);
        letter.typed = sums.typed;
        letter.misses = sums.misses;
        letter.meanMs = sums.timed > 0 ? static_cast<int>(std::min<qint64>(
                            SaturatingAdd(sums.msTotal, sums.timed / 2) / sums.timed, std::numeric_limits<int>::max()))
                                       : -1;
        letter.color = letter.typed > 0 ? MissRateColor(MissRate(letter)) : UntypedKeyColor;
        letter.key = LetterKeyLayout().at(i).rect;
    }
    data.weakestText = WeakestText(data.letters);
    return data;
}

} // namespace keyflow
