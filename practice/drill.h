// The practice session's states and the pure computations of a drill: grade, result text, elapsed time, target text.
#pragma once

#include <QString>

namespace keyflow {

// The states of a practice session.
inline const QString ModeChoosing = QStringLiteral("選択");
inline const QString ModeTyping = QStringLiteral("タイプ");
inline const QString ModeDemo = QStringLiteral("デモ");

inline constexpr int SecondsPerDay = 24 * 60 * 60;

// The grade of an A-to-Z run typed by the learner; empty from 16 seconds on.
QString GradeFor(int elapsedSeconds);

// One space (the place of a sign), the number, then "秒でタイプしました。".
QString ResultText(int elapsedSeconds);

// The time between two whole-second clock readings. A drill that runs past midnight is timed as the
// seconds that really passed, never a negative time.
int ElapsedBetween(int startSeconds, int endSeconds);

// "A-P", "Q-Z" or "A-Z": the first letter, a hyphen and the last letter.
QString TargetText(int firstLetter, int lastLetter);

} // namespace keyflow
