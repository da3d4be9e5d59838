#pragma once

// A long history of Japanese drills stored through the store as the romaji window stores them, for
// the benchmarks.

#include "runs.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace keyflow::bench {

// The kana the drills draw their units from: a learner's whole syllabary and its contracted sounds.
inline const QStringList DrillKana
    = QStringLiteral("あ い う え お か き く け こ さ し す せ そ た ち つ て と な に ぬ ね の は ひ ふ へ ほ "
                     "ま み む め も や ゆ よ ら り る れ ろ わ を ん が ぎ ぐ げ ご ざ じ ず ぜ ぞ だ で ど "
                     "ば び ぶ べ ぼ ぱ ぴ ぷ ぺ ぽ きゃ しゃ ちゃ しゅ ちゅ しょ ちょ っ ー")
          .split(u' ');

inline const QStringList DrillLists { QStringLiteral("レベル1"), QStringLiteral("レベル2"), QStringLiteral("レベル3"),
    QStringLiteral("レベル4"), QStringLiteral("フレーズ"), QStringLiteral("ことわざ"), QStringLiteral("四字熟語"),
    QStringLiteral("苦手なキー") };

// `drills` drills spread evenly at pseudo-random over the days that end today (one day: all of them
// today), stored in batches through StoreRuns: a fifth in kana input, three in ten timed tests of
// one, three, five or ten minutes, each with twelve kana units.
inline bool FillWordDrills(int drills, int days, const QDate& today)
{
    constexpr int Batch = 5000;
    const int testLengths[] = { 60, 180, 300, 600 };
    for (int first = 0; first < drills; first += Batch) {
        PendingRuns pending;
        for (int i = first; i < std::min(drills, first + Batch); ++i) {
            const quint64 h = quint64(i) * 2654435761u;
            WordRun run;
            run.id = NewRunId();
            run.moment = QDateTime(today.addDays(-qint64(h % quint64(days))),
                QTime::fromMSecsSinceStartOfDay(int(quint64(i) * 2246822519u % 86400) * 1000));
            run.list = DrillLists[qsizetype(h >> 7) % DrillLists.size()];
            run.input = i % 5 == 0 ? KanaInput::Kana : KanaInput::Romaji;
            if (i % 10 < 3) {
                run.kind = DrillKind::Test;
                run.testSeconds = testLengths[(h >> 11) % 4];
            }
            for (int pos = 0; pos < 12; ++pos) {
                const QString& kana = DrillKana[qsizetype((h >> 3) + quint64(pos) * 7919) % DrillKana.size()];
                const int misses = int((h >> pos) % 7 == 0);
                run.units.append({ pos / 4, pos % 4, kana, QStringLiteral("ka"), misses, pos == 0 ? -1 : 350 });
                run.misses += misses;
            }
            run.words = 3;
            run.kana = run.kind == DrillKind::Test ? 40 + int(h % 400) : 12;
            run.keys = 2 * run.kana + run.misses;
            run.ms = run.kind == DrillKind::Test ? run.testSeconds * 1000 : 4000 + int(h % 6000);
            pending.wordRuns.append(run);
        }
        const Outcome stored = StoreRuns(pending);
        if (!stored.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(stored.errorText));
            return false;
        }
    }
    return true;
}

} // namespace keyflow::bench
