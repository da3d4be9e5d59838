// Storing and deleting runs, with their identities, letters and day summaries.
#pragma once

#include "outcome.h"
#include "practicerun.h"
#include "wordrun.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace keyflow {

// Storing and deleting alphabet runs: the run's row of t_learn, its identity, its letters and the
// day summaries, always together in one transaction.

// Runs stored together: those of one finished drill, or those a side file holds.
struct PendingRuns {
    QList<PracticeRun> runs;
    QList<WordRun> wordRuns;
    bool isEmpty() const { return runs.isEmpty() && wordRuns.isEmpty(); }
    qsizetype size() const { return runs.size() + wordRuns.size(); }
};

// A new identity for a finished run.
QString NewRunId();

// The insert of a run's row, exactly as it is run (lines end with CR LF, the last one without).
QString AddPracticeRecordSql(const QDateTime& moment, const QString& target, qint32 seconds);

// Stores the runs in one transaction, all of them or none. A run whose identity is stored already
// is left out, so that storing the same runs again adds nothing. A lock held by another process is
// waited out for about 2 s.
Outcome StorePracticeRuns(const QList<PracticeRun>& runs);

// The same for alphabet runs and romaji drills together.
Outcome StoreRuns(const PendingRuns& runs);

// Adds one run inside the caller's transaction; the caller has made sure its identity is not stored.
Outcome AddPracticeRun(const PracticeRun& run);

// Whether a run of that identity is stored, alphabet run or romaji drill.
Outcome IsRunStored(const QString& id, bool& stored);

// Deletes one run, its letters and its identity, and takes it out of the day summaries.
Outcome DeletePracticeRun(qint64 rowId);

} // namespace keyflow
