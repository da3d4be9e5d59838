// The lines of the records window's page of the Japanese drills.
#pragma once

#include "wordrecords.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace keyflow {

// The lines of the records window's page of the Japanese drills. Figures read as the romaji window's
// result line gives them; the columns line up in a font whose full-width characters are two cells.

// The drill's kana per minute of its time, right-aligned in four cells: " 120かな/分"; "-" for no time.
QString KanaPerMinuteText(qint64 kana, qint64 ms);

// Right keys per key judged: "正確さ 95.0%"; "-" when no key was judged.
QString AccuracyText(qint64 keys, qint64 misses);

// A test's length: "3分", or "90秒" for a length of no whole minutes.
QString TestLengthText(int seconds);

// "ローマ字" or "かな", as a drill's line and the summary name the input.
QString InputName(KanaInput input);

// A drill's two lines: its time, its test length when it was a test, and its list; then its input
// (only when `labelInput`, where both inputs are listed), kana per minute and accuracy.
QStringList WordDrillLines(const WordDrill& drill, bool labelInput);

// Up to `most` kana of the tally that were missed, the most misses for each time typed first, then
// the most misses. Marks, digits, latin letters and the space are no kana and are left out.
QStringList WeakestKana(const std::vector<KanaTally>& tally, qsizetype most = 5);

// The summary: the first day, then for each input that was used (headed by its name where both
// were) the drills and tests counted, each test length's and list's best with the day it was first
// reached, and the period's weakest kana. "記録はまだありません" when no Japanese drill is stored.
QStringList WordSummaryLines(const WordSummary& summary);

} // namespace keyflow
