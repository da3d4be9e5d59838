// The timed test's lengths, its countdown text and its result line.
#include "timedtest.h"

#include <QLocale>

#include <algorithm>

namespace keyflow {

QString TestLengthName(int seconds)
{
    // Whole minutes only: 180 gives "3分", and a length under 60 would show as "0分".
    return seconds <= 0 ? QStringLiteral("なし") : QStringLiteral("%1分").arg(seconds / 60);
}

int ParseTestLength(QStringView value)
{
    bool ok = false;
    const int seconds = value.toInt(&ok);
    // "180" is in the table and gives 180; "90" is a number but not in it, and "abc" is no number,
    // so both give 0.
    return ok && std::find(std::begin(TestLengths), std::end(TestLengths), seconds) != std::end(TestLengths) ? seconds
                                                                                                             : 0;
}

QString CountdownText(qint64 remainingMs)
{
    // Adding 999 before the division rounds up: 1 ms gives 1 second, 179001 ms gives 180 and so
    // "3:00". Time already overrun is held at 0.
    const qint64 seconds = (std::max<qint64>(remainingMs, 0) + 999) / 1000;
    return QStringLiteral("残り %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString TestResultText(const RomajiResult& result, int seconds)
{
    const QLocale c = QLocale::c();
    // At least one second, so that a length of 0 cannot divide by zero.
    const double minutes = double(std::max(seconds, 1)) / 60.0;
    const int right = result.rightKeys();
    // With no key typed there is nothing to divide by, and the accuracy reads 100.
    const double accuracy = result.keys > 0 ? 100.0 * right / result.keys : 100.0;
    const QString text = QStringLiteral("%1のテスト　%2かな/分　%3キー/分　正確さ %4%")
                             .arg(TestLengthName(seconds))
                             .arg(qRound(result.kana / minutes))
                             .arg(qRound(right / minutes))
                             .arg(c.toString(accuracy, 'f', 1));
    return text + u'\n' + WeakestKanaText(result);
}

} // namespace keyflow
