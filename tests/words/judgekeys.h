#pragma once

// Typing a word into a judge, for the judge's tests.

#include "wordjudge.h"

#include <QString>

// Types the keys 100 ms apart from `firstMs`; one letter per key: R right, W wrong, N neutral.
inline QString typeKeys(keyflow::WordJudge& judge, const QString& keys, qint64 firstMs = 100)
{
    QString verdicts;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        switch (judge.press(keys[i].toLatin1(), firstMs + 100 * i)) {
        case keyflow::KeyResult::Right:
            verdicts += u'R';
            break;
        case keyflow::KeyResult::Wrong:
            verdicts += u'W';
            break;
        case keyflow::KeyResult::Neutral:
            verdicts += u'N';
            break;
        }
    }
    return verdicts;
}

// Follows the guide key by key: every key must be right, the guide must go on spelling the same
// word, and the word must be done at the last key and not before.
inline bool followGuide(keyflow::WordJudge& judge, QString& problem)
{
    const QString spelling = judge.typed() + judge.guide();
    while (!judge.guide().isEmpty()) {
        if (judge.done()) {
            problem = QStringLiteral("done before the guide's end");
            return false;
        }
        const QString before = judge.typed();
        if (judge.press(judge.guide()[0].toLatin1(), 0) != keyflow::KeyResult::Right) {
            problem = QStringLiteral("guide key refused after ") + before;
            return false;
        }
        if (judge.typed() + judge.guide() != spelling) {
            problem = QStringLiteral("guide changed to ") + judge.typed() + u'|' + judge.guide();
            return false;
        }
    }
    if (!judge.done())
        problem = QStringLiteral("not done at the guide's end");
    return judge.done();
}
