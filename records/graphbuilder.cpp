// The graph window's data made from the store's numbers of the period.
#include "graphbuilder.h"

#include "drills.h"
#include "keyboardlayout.h"
#include "recordlines.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace keyflow {

// Turns the summed numbers of a period into what the graph draws: an entry per calendar day, a
// coloured key per letter, the weakest letters in words and a chart for each word input that has
// days. BuildGraphData fills the letters first, since WeakestLetters ranks the finished entries
// and its answer is used to look them up again. MissShare is the rate behind the key colours, the
// percentages and the kana ranking, so these agree with one another.
static_assert(GraphDrillCount == DrillCount, "the graph shows every alphabet drill");

namespace {

    double MissRate(const GraphLetter& letter)
    {
        return MissShare(letter.typed, letter.misses);
    }

    // The C locale keeps the decimal point the same under every user locale: 0.125 gives "12.5%".
    QString Percent(double share)
    {
        return QLocale::c().toString(share * 100, 'f', 1) + u'%';
    }

    // A t of 0 gives a and 1 gives b; within that range each channel stays between its two ends.
    QColor Mix(const QColor& a, const QColor& b, double t)
    {
        const auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
        return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
    }

    GraphWordInput BuildWordInput(const WordInputNumbers& numbers, KanaInput input, bool labelled)
    {
        const bool kana = input == KanaInput::Kana;
        const QString name = kana ? QStringLiteral("かな入力") : QStringLiteral("ローマ字入力");
        GraphWordInput shown;
        shown.kana = kana;
        shown.title = (labelled ? name : QStringLiteral("ローマ字練習")) + QStringLiteral(": 1日のかな/分と正確さ");
        for (const WordDayNumbers& day : numbers.days) {
            // A day whose time sums to 0 counts as one millisecond, so the division below stays
            // finite. 90 kana in 45000 ms are 0.75 minutes, hence 120 a minute.
            const double minutes = double(std::max<qint64>(day.ms, 1)) / 60000.0;
            // The keys of a day include its misses, unlike the typed count MissShare takes: 200
            // keys with 10 misses are 95 percent. A day without keys shows 0.
            const double accuracy = day.keys > 0 ? 100.0 * double(day.keys - day.misses) / double(day.keys) : 0.0;
            shown.days.append(GraphWordDay { day.day, double(day.kana) / minutes, std::clamp(accuracy, 0.0, 100.0) });
        }
        // Ranked in a copy, as the numbers are const; the stable sort keeps kana of equal share in
        // the order they came in.
        std::vector<KanaNumbers> kanaMissed = numbers.kana;
        std::stable_sort(kanaMissed.begin(), kanaMissed.end(), [](const KanaNumbers& a, const KanaNumbers& b) {
            return MissShare(a.typed, a.misses) > MissShare(b.typed, b.misses);
        });
        kanaMissed.erase(
            std::remove_if(kanaMissed.begin(), kanaMissed.end(), [](const KanaNumbers& k) { return k.misses <= 0; }),
            kanaMissed.end());
        if (kanaMissed.empty())
            shown.weakestKanaLead = labelled ? name + QStringLiteral("でこの期間にミスしたかなはありません。")
                                             : QStringLiteral("この期間にミスしたかなはありません。");
        else
            shown.weakestKanaLead
                = labelled ? QStringLiteral("苦手なかな（%1）: ").arg(name) : QStringLiteral("苦手なかな: ");
        for (size_t i = 0; i < std::min<size_t>(kanaMissed.size(), 5); ++i)
            shown.weakestKanaParts.append(
                QStringLiteral("%1（ミス率 %2）")
                    .arg(kanaMissed[i].kana, Percent(MissShare(kanaMissed[i].typed, kanaMissed[i].misses))));
        return shown;
    }

} // namespace

int GraphLastDayIndex(const QString& weekText)
{
    bool ok = false;
    const double weeks = weekText.toDouble(&ok);
    // A text such as "nan" or "inf" reads as a double, so being finite is checked too. The
    // fallback "1" gives 6, today and the six days before it; "0" is a number and still gives -1,
    // no day.
    return LastDayIndex(ok && std::isfinite(weeks) ? weekText : QStringLiteral("1"));
}

double MissShare(qint64 typed, qint64 misses)
{
    // Misses are not part of typed, so the presses are their sum: 9 typed and 1 missed give 0.1.
    // Negative counts are taken as 0, and adding as doubles cannot overflow.
    const double all = double(std::max<qint64>(typed, 0)) + double(std::max<qint64>(misses, 0));
    return all > 0 ? double(std::max<qint64>(misses, 0)) / all : 0.0;
}

QColor MissRateColor(double share)
{
    static const QColor none(200, 235, 200);
    static const QColor some(255, 236, 140);
    static const QColor many(240, 110, 100);
    // The scale is full at a share of 0.1. A share of 0.05 gives t = 0.5, exactly the middle
    // colour, and 0.025 lies halfway between the first two.
    const double t = std::clamp(share * 10.0, 0.0, 1.0);
    return t < 0.5 ? Mix(none, some, t * 2) : Mix(some, many, (t - 0.5) * 2);
}

QList<char> WeakestLetters(const std::array<GraphLetter, 26>& letters, int count)
{
    // Points into the caller's array, so sorting moves no letters. A letter with misses but none
    // typed is left out.
    QList<const GraphLetter*> typed;
    for (const GraphLetter& letter : letters) {
        if (letter.typed > 0)
            typed.append(&letter);
    }
    // Misses per typed letter rank the same way as MissShare, since m / (t + m) rises with m / t.
    // Cross-multiplying avoids the division: 1 miss in 3 and 2 in 6 both give 6, a tie that the
    // mean time decides.
    std::stable_sort(typed.begin(), typed.end(), [](const GraphLetter* a, const GraphLetter* b) {
        // Compared as fractions, so that equal rates are equal; in doubles, since the counts may be large.
        const double left = double(a->misses) * double(b->typed);
        const double right = double(b->misses) * double(a->typed);
        if (left != right)
            return left > right;
        // A letter without timings has a mean of -1 and so comes after the timed ones of equal
        // rate.
        return a->meanMs > b->meanMs;
    });
    QList<char> weakest;
    for (const GraphLetter* letter : typed.first(std::min<qsizetype>(count, typed.size())))
        weakest.append(letter->letter);
    return weakest;
}

GraphData BuildGraphData(const GraphNumbers& numbers)
{
    GraphData data;
    data.from = numbers.from;
    data.to = numbers.to;
    for (int i = 0; i < GraphDrillCount; ++i)
        data.drillNames[static_cast<size_t>(i)] = TargetOf(i);
    // Every day of the period, the days without a run among them.
    auto stored = numbers.days.begin();
    // One cursor walks the stored days alongside the calendar and moves only on a match, so the
    // stored days must be ascending, one entry per day, starting no earlier than from. An invalid
    // from gives no days.
    for (QDate day = numbers.from; day.isValid() && day <= numbers.to; day = day.addDays(1)) {
        GraphDay shown;
        shown.day = day;
        if (stored != numbers.days.end() && stored->day == day) {
            shown.best = stored->best;
            shown.runs = static_cast<int>(std::min<qint64>(stored->runs, std::numeric_limits<int>::max()));
            ++stored;
        }
        data.days.append(shown);
    }
    for (size_t i = 0; i < data.letters.size(); ++i) {
        const LetterNumbers& sums = numbers.letters.at(i);
        GraphLetter& letter = data.letters[i];
        letter.letter = static_cast<char>('A' + i);
        letter.typed = sums.typed;
        letter.misses = sums.misses;
        // Adding half the divisor rounds the mean to nearest: 5 ms over 2 timings is (5 + 1) / 2 =
        // 3. Without timings the mean is -1, which the text below shows as no time.
        letter.meanMs = sums.timed > 0 ? static_cast<int>(std::min<qint64>(
                            SaturatingAdd(sums.msTotal, sums.timed / 2) / sums.timed, std::numeric_limits<int>::max()))
                                       : -1;
        letter.color = letter.typed > 0 ? MissRateColor(MissRate(letter)) : UntypedKeyColor;
        letter.key = LetterKeyLayout().at(i).rect;
    }
    const QList<char> weakest = WeakestLetters(data.letters);
    if (weakest.isEmpty())
        data.weakestLead = QStringLiteral("この期間に打ったキーの記録はありません。");
    else
        data.weakestLead = QStringLiteral("苦手なキー: ");
    for (char letter : weakest) {
        // The array runs from A to Z, so the distance from 'A' is the index.
        const GraphLetter& stats = data.letters.at(static_cast<size_t>(letter - 'A'));
        const QString time
            = stats.meanMs < 0 ? QStringLiteral("時間なし") : QStringLiteral("%1ミリ秒").arg(stats.meanMs);
        data.weakestParts.append(
            QStringLiteral("%1（ミス率 %2、%3）").arg(QString(QLatin1Char(letter)), Percent(MissRate(stats)), time));
    }

    // Romaji input's page stays as it always was where only romaji was typed; where kana input was
    // used, each input's chart and weakest kana say which input they are.
    const bool labelled = !numbers.kana.days.empty();
    // Romaji comes first whenever both inputs have days.
    for (const KanaInput input : { KanaInput::Romaji, KanaInput::Kana }) {
        const WordInputNumbers& typed = input == KanaInput::Kana ? numbers.kana : numbers.romaji;
        if (!typed.days.empty())
            data.wordInputs.append(BuildWordInput(typed, input, labelled));
    }
    // With romaji alone the caption keeps the value GraphData starts with.
    if (labelled)
        data.wordsPageCaption
            = numbers.romaji.days.empty() ? QStringLiteral("かな入力(&W)") : QStringLiteral("ローマ字/かな(&W)");
    return data;
}

} // namespace keyflow
