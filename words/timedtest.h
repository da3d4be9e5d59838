// The timed test of the romaji window: its lengths, the countdown and the result line.
#pragma once

#include "romajidrill.h"

#include <QList>
#include <QString>

namespace keyflow {

// The lengths offered beside 始め, in seconds; 0 is no test, a drill of ten entries.
inline constexpr int TestLengths[] = { 0, 60, 180, 300, 600 };

// "なし" for 0, "1分" … "10分".
QString TestLengthName(int seconds);
// A remembered length; anything that is not one of TestLengths is no test.
int ParseTestLength(QStringView value);

// What the countdown shows with `remainingMs` to go: "残り 2:59", the seconds rounded up, so that
// it shows 0:00 only when the time is up.
QString CountdownText(qint64 remainingMs);

// The entries a test draws at a time, and how few may be left before it draws more.
inline constexpr int TestBatch = 10;
inline constexpr int TestReserve = 3;

// "3分のテスト　120かな/分　250キー/分　正確さ 95.0%" over the test's whole time, keys per minute
// counting the right keys only; then the kana missed most, or that none was, as after a drill.
QString TestResultText(const RomajiResult& result, int seconds);

} // namespace keyflow
