// The lines of the records window's page of the Japanese drills.
#include "wordrecordlines.h"

#include "kanatable.h"
#include "recordlines.h"
#include "text.h"

#include <QLocale>

#include <algorithm>

namespace keyflow {

namespace {

    // Right-aligned in `width` cells; a longer figure is shown whole rather than cut.
    QString PadFigure(const QString& text, int width)
    {
        return AnsiByteLen(text) >= width ? text : PadToWidth(text, width, true);
    }

    QString KanaPerMinuteNumber(qint64 kana, qint64 ms)
    {
        // A zero or negative time has no rate, and returning here also keeps the division below
        // from dividing by zero.
        if (ms <= 0)
            return QStringLiteral("-");
        // Milliseconds become minutes first: 360 kana in 180000 ms are 3 minutes, so 120.
        return QString::number(qRound64(double(kana) / (double(ms) / 60000.0)));
    }

    bool Used(const InputSummary& input)
    {
        return input.drills > 0 || input.tests > 0;
    }

    QStringList InputLines(const InputSummary& input)
    {
        QStringList lines;
        // Both counts end in the same column.
        lines << QStringLiteral("練習の記録回数　") + PadFigure(QString::number(input.drills), 6)
                + QStringLiteral("回");
        // This label is one full-width character longer than the one above, so its figure gets two
        // cells fewer: 16 + 6 and 18 + 4 both end at cell 22.
        lines << QStringLiteral("テストの記録回数　") + PadFigure(QString::number(input.tests), 4)
                + QStringLiteral("回");
        // Each length's fastest lists first.
        std::vector<TestBest> bests = input.bests;
        std::stable_sort(bests.begin(), bests.end(), [](const TestBest& a, const TestBest& b) {
            if (a.seconds != b.seconds)
                return a.seconds < b.seconds;
            // Compares kana per ms by cross-multiplying, so a zero time is never a divisor: 300
            // kana in 60000 ms beat 500 in 120000, as 36000000 > 30000000. Equal rates keep their
            // incoming order through the stable sort.
            return double(a.kana) * double(b.ms) > double(b.kana) * double(a.ms);
        });
        for (const TestBest& best : bests) {
            lines << PadFigure(TestLengthText(best.seconds), 4) + QStringLiteral("テストの最高　")
                    + KanaPerMinuteText(best.kana, best.ms) + u' ' + DayHeading(best.ymd) + u' ' + best.list;
        }
        // An empty tally means no practice; a tally from which WeakestKana picks nothing means no
        // misses.
        QString weakest;
        if (input.kana.empty())
            weakest = QStringLiteral("（練習なし）");
        else if (const QStringList kana = WeakestKana(input.kana); kana.isEmpty())
            weakest = QStringLiteral("（ミスなし）");
        else
            weakest = kana.join(QStringLiteral("、"));
        lines << QStringLiteral("期間の苦手なかな　") + weakest;
        return lines;
    }

} // namespace

QString KanaPerMinuteText(qint64 kana, qint64 ms)
{
    return PadFigure(KanaPerMinuteNumber(kana, ms), 4) + QStringLiteral("かな/分");
}

QString AccuracyText(qint64 keys, qint64 misses)
{
    if (keys <= 0)
        return QStringLiteral("正確さ -");
    // More misses than keys would give a negative share, so it is held at 0; 200 keys with 10
    // misses give 0.95.
    const double right = std::clamp(double(keys - misses) / double(keys), 0.0, 1.0);
    // The C locale keeps the decimal point a "." whatever the system's language. One decimal
    // rounds, so 1 miss in 10000 keys reads 100.0%.
    return QStringLiteral("正確さ ") + QLocale::c().toString(100.0 * right, 'f', 1) + u'%';
}

QString TestLengthText(int seconds)
{
    // Zero would pass the remainder test too, so it is excluded and reads as seconds.
    if (seconds > 0 && seconds % 60 == 0)
        return QString::number(seconds / 60) + QStringLiteral("分");
    return QString::number(seconds) + QStringLiteral("秒");
}

QString InputName(KanaInput input)
{
    return input == KanaInput::Kana ? QStringLiteral("かな") : QStringLiteral("ローマ字");
}

QStringList WordDrillLines(const WordDrill& drill, bool labelInput)
{
    // Both lines must begin with a space: WordRecordListModel::itemLineCanStartWith accepts no
    // other start for a nonempty text.
    QString first = QStringLiteral("  ") + drill.hns + u' ';
    if (drill.kind == DrillKind::Test)
        first += TestLengthText(drill.testSeconds) + QStringLiteral("テスト ");
    first += drill.list;
    // Without a label the 8 cells stay blank, the width of "ローマ字", so the figures keep their
    // column.
    const QString second = QStringLiteral("  ") + PadToWidth(labelInput ? InputName(drill.input) : QString(), 8, false)
        + u' ' + KanaPerMinuteText(drill.kana, drill.ms) + u' ' + AccuracyText(drill.keys, drill.misses);
    return { first, second };
}

QStringList WeakestKana(const std::vector<KanaTally>& tally, qsizetype most)
{
    std::vector<KanaTally> missed;
    for (const KanaTally& kana : tally) {
        if (kana.misses > 0 && kana.typed > 0 && IsKana(kana.kana))
            missed.push_back(kana);
    }
    std::sort(missed.begin(), missed.end(), [](const KanaTally& a, const KanaTally& b) {
        // Cross-multiplied miss rates: 3 of 10 goes before 5 of 20, since 3 * 20 = 60 > 5 * 10 =
        // 50.
        const double left = double(a.misses) * double(b.typed);
        const double right = double(b.misses) * double(a.typed);
        if (left != right)
            return left > right;
        if (a.misses != b.misses)
            return a.misses > b.misses;
        // std::sort isn't stable, so this last key fixes the order of full ties.
        return a.kana < b.kana;
    });
    QStringList names;
    for (const KanaTally& kana : missed) {
        // Tested before adding, so a `most` of 0 gives an empty list.
        if (names.size() == most)
            break;
        names << kana.kana;
    }
    return names;
}

QStringList WordSummaryLines(const WordSummary& summary)
{
    if (summary.firstYmd.isEmpty())
        return { NoRecordsLine() };
    QStringList lines { FirstDateLine(summary.firstYmd) };
    const bool both = Used(summary.inputs[0]) && Used(summary.inputs[1]);
    for (const KanaInput input : { KanaInput::Romaji, KanaInput::Kana }) {
        // Index 0 holds the romaji input and index 1 the kana input.
        const InputSummary& numbers = summary.inputs[input == KanaInput::Kana ? 1 : 0];
        if (!Used(numbers))
            continue;
        if (both)
            lines << QStringLiteral("【") + InputName(input) + QStringLiteral("入力】");
        lines << InputLines(numbers);
    }
    return lines;
}

} // namespace keyflow
