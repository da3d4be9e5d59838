// The grades, the elapsed time and the target texts of the alphabet drills.
#include "drill.h"

namespace keyflow {

// Turns whole seconds and letter numbers into the drills' texts and times; each function works
// from its arguments alone and keeps no state.
QString GradeFor(int elapsedSeconds)
{
    if (elapsedSeconds <= 3)
        return QStringLiteral("自動入力ソフトを使ったでしょう。ズルはだめですよ。");
    switch (elapsedSeconds) {
    case 4:
        return QStringLiteral("超人的速さです。");
    case 5:
        return QStringLiteral("もの凄い速さです。");
    case 6:
        return QStringLiteral("驚くべき速さです。");
    case 7:
        return QStringLiteral("すばらしい速さです。");
    case 8:
        return QStringLiteral("かなりの速さです。");
    case 9:
    case 10:
        return QStringLiteral("十分な速さです。");
    default:
        break;
    }
    // Only 11 to 15 seconds still pass here.
    if (elapsedSeconds <= 15)
        return QStringLiteral("この速さなら合格です。");
    return {};
}

QString ResultText(int elapsedSeconds)
{
    return u' ' + QString::number(elapsedSeconds) + QStringLiteral("秒でタイプしました。");
}

int ElapsedBetween(int startSeconds, int endSeconds)
{
    const int elapsed = endSeconds - startSeconds;
    // A start at 86390 and an end at 5 give -86385, and a day added makes 15.
    return elapsed < 0 ? elapsed + SecondsPerDay : elapsed;
}

QString TargetText(int firstLetter, int lastLetter)
{
    // Letters count from 1, so 1 and 16 give "A-P".
    return QChar(u'A' + firstLetter - 1) + QStringLiteral("-") + QChar(u'A' + lastLetter - 1);
}

} // namespace keyflow
