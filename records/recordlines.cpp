// The records window's line formats and the reading of its week number.
#include "recordlines.h"

#include "clock.h"
#include "daytext.h"
#include "recordstore.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace keyflow {

namespace {
    const QString Weekdays = QStringLiteral("日月火水木金土");

    // Digits-only texts of any length, held back to what the buttons can reach.
    int BoundedWeekNumber(const QString& digits)
    {
        // Skips leading zeros but keeps the last digit, so "000" is still read as 0 and "0012" as
        // 12. More than four digits are then over the limit without being converted, so toInt
        // cannot overflow.
        qsizetype first = 0;
        while (first < digits.size() - 1 && digits.at(first) == u'0')
            ++first;
        const QStringView significant = QStringView(digits).mid(first);
        if (significant.size() > 4)
            return MaxWeekNumber;
        return std::min(significant.toInt(), MaxWeekNumber);
    }
} // namespace

QString DayHeading(const QDate& day)
{
    // Qt numbers Monday 1 to Sunday 7; the remainder moves Sunday to 0, where the text of weekdays
    // begins.
    return YmdText(day) + u'(' + Weekdays.at(day.dayOfWeek() % 7) + u')';
}

QString DayHeading(const QString& ymd)
{
    const QDate day = ParseYmd(ymd);
    return day.isValid() ? DayHeading(day) : ymd;
}

QString RunLine(const QString& hns, const QString& target, const QString& sec)
{
    return QString(14, u' ') + hns + u' ' + target + u' ' + PadToWidth(sec, 3, true) + QStringLiteral("秒");
}

Outcome FormatDayRows(const QStringList& rows, QStringList& lines)
{
    // The empty element stands for the heading row, so that lines and rows share their indexes.
    lines = QStringList { QString() };
    if (rows.size() < 2)
        return {};
    // A long listing formats tens of thousands of rows, so the columns are found once per day, by
    // the rule GetResultValue applies to every value, and each row is split once.
    const QList<QStringView> names = QStringView(rows.first()).split(u'\t');
    for (const char* column : { "hns", "target", "sec" }) {
        const QString name = QString::fromLatin1(column);
        if (!names.contains(name)) {
            QString missing;
            // Called for its failure: the caller gets the same Outcome as from reading that one
            // value.
            return GetResultValue(rows, 1, name, missing);
        }
    }
    const qsizetype hns = names.indexOf(u"hns");
    const qsizetype target = names.indexOf(u"target");
    const qsizetype sec = names.indexOf(u"sec");
    lines.reserve(rows.size());
    for (int k = 1; k < rows.size(); ++k) {
        const QList<QStringView> fields = QStringView(rows.at(k)).split(u'\t');
        // A row with too few fields gives empty text instead of reading past its end.
        const auto field = [&fields](qsizetype p) { return p < fields.size() ? fields.at(p).toString() : QString(); };
        lines.append(RunLine(field(hns), field(target), field(sec)));
    }
    return {};
}

QString FirstDateLine(const QString& firstYmd)
{
    return QStringLiteral("最初の記録日付　") + DayHeading(firstYmd);
}

QString CountLine(const QString& target, const QString& count)
{
    return target + QStringLiteral("の記録回数　") + PadToWidth(count, 4, true) + QStringLiteral("回");
}

QString BestTimeLine(const QString& bestSeconds, const QString& bestYmd)
{
    return QStringLiteral("A-Zの最短記録　") + PadToWidth(bestSeconds, 3, true) + QStringLiteral("秒 ")
        + DayHeading(bestYmd);
}

QString NoRecordsLine()
{
    return QStringLiteral("記録はまだありません");
}

int LastDayIndex(const QString& weekText)
{
    bool ok = false;
    const double weeks = weekText.toDouble(&ok);
    if (!ok || !std::isfinite(weeks))
        return -1;
    // Clamped before rounding, so that a huge number cannot overflow the conversion.
    const double last = std::clamp(weeks * 7 - 1, -1.0, double(MaxWeekNumber) * 7 - 1);
    // One week gives 6, today and the six days before; 1.5 weeks give 9.5, which rounds to the
    // even 10. Zero or a negative number ends at -1.
    return RoundHalfEven(last);
}

QString SteppedWeekText(const QString& weekText, int index)
{
    if (!IsDigitsOnly(weekText))
        return weekText;
    const int weeks = BoundedWeekNumber(weekText);
    // At 0 or 1 the text comes back as typed, leading zeros included; otherwise "007" becomes "6"
    // here, or "8" when raised.
    if (index == 0)
        return weeks >= 2 ? QString::number(weeks - 1) : weekText;
    return QString::number(std::min(weeks + 1, MaxWeekNumber));
}

} // namespace keyflow
