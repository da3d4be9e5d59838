// The graph window's questions over a period, answered from the day summaries.
#include "graphquestions.h"

#include "daytext.h"
#include "drills.h"
#include "sqlitebound.h"

#include <limits>

namespace keyflow {

// Fills one GraphNumbers for a period with four queries in turn: drills by day, letters, Japanese
// drills by day, and kana. Rows with an unknown day form, drill, letter or input are skipped where
// the query reads them. The first query that fails ends the load, leaving in place what was
// gathered before it.
qint64 SaturatingAdd(qint64 a, qint64 b)
{
    a = std::max<qint64>(a, 0);
    b = std::max<qint64>(b, 0);
    // Comparing with the maximum less b avoids forming a sum that would overflow; b is at least 0
    // here, so the subtraction cannot overflow either. Negative inputs count as 0: -3 and 5 give
    // 5.
    return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
}

Outcome LoadGraphNumbers(const QDate& from, const QDate& to, GraphNumbers& numbers)
{
    numbers = {};
    numbers.from = from;
    numbers.to = to;
    const QVariantList period { YmdText(from), YmdText(to) };

    Outcome outcome = SQLite3QueryBound(
        QStringLiteral("select ymd, target, runs, best from t_day_run where ymd between ?1 and ?2 order by ymd"),
        period, [&](const SqlRow& row) {
            const QDate day = ParseYmd(row.text(0));
            const int drill = DrillIndex(row.text(1));
            if (!day.isValid() || drill < 0)
                return;
            // The rows come ordered by day, so comparing with the last entry is enough to gather a
            // day's drills into one. A best of -1 stays for a drill without a row that day, apart
            // from a real best of 0.
            if (numbers.days.empty() || numbers.days.back().day != day)
                numbers.days.push_back({ day, { -1, -1, -1 }, 0 });
            DrillDayNumbers& numbersOfDay = numbers.days.back();
            numbersOfDay.runs = SaturatingAdd(numbersOfDay.runs, row.integer(2));
            // Clamped while still 64 bits wide, since the cast to int could change a larger value.
            numbersOfDay.best[static_cast<size_t>(drill)]
                = static_cast<int>(std::clamp<qint64>(row.integer(3), 0, 2147483647));
        });
    if (!outcome.ok())
        return outcome;

    outcome = SQLite3QueryBound(QStringLiteral("select letter, typed, misses, ms_total, timed from t_day_key\n"
                                               "where ymd between ?1 and ?2"),
        period, [&](const SqlRow& row) {
            const QByteArrayView letter = row.bytes(0);
            // Just one byte from A to Z may pass, as it becomes the array index: C gives 2.
            if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z')
                return;
            LetterNumbers& sums = numbers.letters[static_cast<size_t>(letter[0] - 'A')];
            sums.typed = SaturatingAdd(sums.typed, row.integer(1));
            sums.misses = SaturatingAdd(sums.misses, row.integer(2));
            sums.msTotal = SaturatingAdd(sums.msTotal, row.integer(3));
            sums.timed = SaturatingAdd(sums.timed, row.integer(4));
        });
    if (!outcome.ok())
        return outcome;

    // The Japanese drills apart by their input; an input the program does not know is none of them.
    outcome = SQLite3QueryBound(
        QStringLiteral("select input, ymd, sum(kana), sum(keys), sum(misses), sum(ms) from t_wordrun\n"
                       "where ymd between ?1 and ?2 group by input, ymd order by input, ymd"),
        period, [&](const SqlRow& row) {
            // Ordering by input and then day keeps the days of each input oldest first as they are
            // appended.
            const std::optional<KanaInput> input = KanaInputNamed(row.text(0));
            const QDate day = ParseYmd(row.text(1));
            if (input && day.isValid())
                numbers.of(*input).days.push_back(
                    { day, row.integer(2), row.integer(3), row.integer(4), row.integer(5) });
        });
    if (!outcome.ok())
        return outcome;

    return SQLite3QueryBound(QStringLiteral("select input, kana, sum(typed), sum(misses) from t_day_kana\n"
                                            "where ymd between ?1 and ?2 group by input, kana"),
        period, [&](const SqlRow& row) {
            if (const std::optional<KanaInput> input = KanaInputNamed(row.text(0)))
                numbers.of(*input).kana.push_back({ row.text(1), row.integer(2), row.integer(3) });
        });
}

} // namespace keyflow
