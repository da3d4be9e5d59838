/*
 * Turns the stored runs and key records of a period into what the graph shows: runs and best times
 * per day, and counts, median time and colour per letter. LoadGraphData does this with two
 * queries, first the days, then the letters, which a long period reads in parallel parts that are
 * merged afterwards. Colours and the text of the weakest letters come last, since they need the
 * finished sums and medians. A query that fails ends the work with its error text and leaves the
 * data only partly filled.
 */
#include "keystats.h"

#include "daytext.h"
#include "keyboardlayout.h"
#include "recordlines.h"
#include "sqlitebound.h"

#include <QLocale>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <vector>

namespace keyflow {

namespace {

    // Misses per typed letter, so the rate can exceed 1 when a letter was missed more often than
    // typed; an untyped letter gives 0.
    double MissRate(const GraphLetter& letter)
    {
        return letter.typed > 0 ? double(letter.misses) / double(letter.typed) : 0.0;
    }

    QColor Mix(const QColor& a, const QColor& b, double t)
    {
        const auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
        return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
    }

    // Every run of the period. The whole table is read in its own order: an index would be read in
    // date order but each of its rows then looked up in the table, which on a long period is slower.
    QString DaysSql()
    {
        return QStringLiteral("select ymd, target, sec from t_learn not indexed where ymd >= ?1 and ymd <= ?2");
    }

    // Every letter of the period, read from the index alone.
    QString LettersSql()
    {
        return QStringLiteral("select letter, misses, ms from t_key where ymd >= ?1 and ymd <= ?2");
    }

    // From this many days on, the letters are read in parallel parts.
    constexpr qint64 LongPeriodDays = 120;
    constexpr int MaxReadingThreads = 4;

} // namespace

int GraphLastDayIndex(const QString& weekText)
{
    bool ok = false;
    const double weeks = weekText.toDouble(&ok);
    // Infinite and not-a-number values parse as doubles too, so they are replaced by one week just
    // like unreadable text.
    return LastDayIndex(ok && std::isfinite(weeks) ? weekText : QStringLiteral("1"));
}

int MedianOf(QList<int>& values)
{
    if (values.isEmpty())
        return -1;
    const qsizetype middle = values.size() / 2;
    // Only the middle element needs its sorted place, which costs less than a full sort.
    // Afterwards nothing before it is larger, so for an even count the lower middle value is the
    // maximum of that front part.
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    const int upper = values.at(middle);
    if (values.size() % 2 == 1)
        return upper;
    const int lower = *std::max_element(values.begin(), values.begin() + middle);
    // Adding 1 rounds a half up, and the sum is made in 64 bits so that two large values cannot
    // overflow. For 40, 10, 30, 21 the middle values are 21 and 30, giving 52 / 2 = 26.
    return static_cast<int>((qint64(lower) + upper + 1) / 2);
}

QColor MissRateColor(double rate)
{
    static const QColor none(200, 235, 200);
    static const QColor some(255, 236, 140);
    static const QColor many(240, 110, 100);
    // One miss in sixteen (0.0625) gives t = 0.5, exactly `some`; one in eight (0.125) reaches
    // `many`, and higher rates stay there.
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
        // Compared as fractions, so that equal rates are equal.
        const qint64 left = a->misses * b->typed;
        const qint64 right = b->misses * a->typed;
        if (left != right)
            return left > right;
        // At equal rates the slower letter comes first; a letter without times has -1 and so falls
        // behind those with a median.
        return a->medianMs > b->medianMs;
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
            = stats.medianMs < 0 ? QStringLiteral("時間なし") : QStringLiteral("%1ミリ秒").arg(stats.medianMs);
        parts.append(QStringLiteral("%1（ミス率 %2%、%3）")
                         .arg(QString(QLatin1Char(letter)), c.toString(MissRate(stats) * 100, 'f', 1), time));
    }
    return QStringLiteral("苦手なキー: ") + parts.join(QStringLiteral("、"));
}

QString LoadGraphData(const QDate& from, const QDate& to, GraphData& data)
{
    data.from = from;
    data.to = to;
    data.days.clear();
    const QVariantList period { YmdText(from), YmdText(to) };

    // Both ends count, so the 1st to the 7th are 7 days. A period that ends before it starts gives
    // 0 and no slots, not a negative size.
    const qint64 dayCount = std::max<qint64>(0, from.daysTo(to) + 1);
    // One slot per day lets the rows arrive in any order, which matters because the query asks for
    // none.
    std::vector<GraphDay> byDay(static_cast<size_t>(dayCount));
    static const QByteArray drills[GraphDrillCount] = { "A-P", "Q-Z", "A-Z" };
    QString errorText = SQLite3QueryBound(DaysSql(), period, [&](const SqlRow& row) {
        const qint64 offset = from.daysTo(ParseYmd(row.text(0)));
        // Keeps the offset within byDay before it is used as an index.
        if (offset < 0 || offset >= dayCount)
            return;
        GraphDay& day = byDay[static_cast<size_t>(offset)];
        // Counted for each run, whatever its target; a best time is kept only for the three drills
        // listed above. A negative best means that no time has been seen yet.
        ++day.runs;
        const char* target = row.utf8(1);
        for (size_t i = 0; i < std::size(drills); ++i) {
            if (drills[i] == target) {
                const int seconds = static_cast<int>(row.integer(2));
                if (day.best[i] < 0 || seconds < day.best[i])
                    day.best[i] = seconds;
            }
        }
    });
    if (!errorText.isEmpty())
        return errorText;
    // Only days with a run are passed on, in date order.
    for (qint64 i = 0; i < dayCount; ++i) {
        GraphDay& day = byDay[static_cast<size_t>(i)];
        if (day.runs > 0) {
            day.day = from.addDays(i);
            data.days.append(day);
        }
    }

    // Sets the sums back to zero, because the merge below adds to them and `data` may hold an
    // earlier period.
    for (size_t i = 0; i < data.letters.size(); ++i)
        data.letters[i] = GraphLetter { static_cast<char>('A' + i), 0, 0, -1, {}, LetterKeyLayout().at(i).rect };
    // A long period is read in parts of days, each on a core of its own.
    struct Part {
        std::array<qint64, 26> typed {};
        std::array<qint64, 26> misses {};
        std::array<QList<int>, 26> times;
    };
    const int threads = std::clamp(QThread::idealThreadCount(), 1, MaxReadingThreads);
    const qint64 partCount = dayCount >= LongPeriodDays ? threads : 1;
    std::vector<Part> parts(static_cast<size_t>(partCount));
    QList<QVariantList> ranges;
    for (qint64 i = 0; i < partCount; ++i) {
        // Each part ends the day before the next begins, so no day is read twice or left out. 130
        // days in 4 parts start at offsets 0, 32, 65 and 97, and the last part ends at 129.
        const QDate first = from.addDays(dayCount * i / partCount);
        const QDate last = from.addDays(dayCount * (i + 1) / partCount - 1);
        ranges.append({ YmdText(first), YmdText(last) });
    }
    // A row is added only to the Part of its own number, so parallel readers share no counters and
    // need no lock.
    const auto count = [&parts](qsizetype part, const SqlRow& row) {
        const char letter = row.firstByte(0);
        if (letter < 'A' || letter > 'Z')
            return;
        Part& mine = parts[static_cast<size_t>(part)];
        const auto i = static_cast<size_t>(letter - 'A');
        ++mine.typed[i];
        mine.misses[i] += row.integer(1);
        // A key without a time still counts as typed but stays out of the median.
        if (!row.isNull(2))
            mine.times[i].append(static_cast<int>(row.integer(2)));
    };
    errorText = partCount > 1 ? SQLite3QueryBoundParallel(LettersSql(), ranges, count)
                              : SQLite3QueryBound(LettersSql(), period, [&count](const SqlRow& row) { count(0, row); });
    if (!errorText.isEmpty())
        return errorText;
    // A median cannot be worked out from the medians of the parts, so the times of each letter are
    // brought together first.
    std::array<QList<int>, 26> times;
    for (Part& part : parts) {
        for (size_t i = 0; i < data.letters.size(); ++i) {
            data.letters[i].typed += part.typed[i];
            data.letters[i].misses += part.misses[i];
            times[i].append(std::move(part.times[i]));
        }
    }
    for (size_t i = 0; i < data.letters.size(); ++i) {
        GraphLetter& letter = data.letters[i];
        letter.medianMs = MedianOf(times[i]);
        letter.color = letter.typed > 0 ? MissRateColor(MissRate(letter)) : UntypedKeyColor;
    }
    data.weakestText = WeakestText(data.letters);
    return QString();
}

} // namespace keyflow
