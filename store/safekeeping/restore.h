// Restoring the practice records from a daily copy.
#pragma once

#include "outcome.h"

#include <QString>
#include <QStringList>

namespace keyflow {

// Putting a daily copy back in place of the practice records, for a damaged file or at the learner's
// command. The file in place and its journal are set aside together under numbered names that
// nothing overwrites, so that no journal is ever played into the copy; the copy is written beside
// the records under a temporary name, checked, synced and renamed into place, and the practice
// connection is opened on it. Then the runs it lacks are added back through the store's own
// storing: those of the file set aside whose identity the copy does not hold, where they can still
// be read, with the rows another program wrote there without an identity that are newer than the
// copy's newest run; and the runs waiting in the side file.

// The newest copy in the folder that passes its check; empty when there is none.
QString NewestGoodBackup(const QString& backupFolder);

struct Restored {
    // Ok when the copy is in place and the practice connection is open on it; otherwise the error
    // text says what failed and what was changed.
    Outcome outcome;
    QString backup;
    // Where the file that was in place went, and its journal; empty when there was none.
    QString setAside;
    QStringList journalsSetAside;
    int runsAddedBack = 0;
    // Runs of the file set aside that a lock or a full disk kept out: they wait in the side file.
    int runsWaiting = 0;
    // Runs of the file set aside that could not be read, or that no drill finishes.
    int runsLeftOut = 0;
    // Fails when the runs of the file set aside could not be added back at all: they stay in it.
    Outcome addBack;
    // What the side file had to say.
    QString pendingNotice;

    // What the learner is told of a restore that succeeded.
    QString report() const;
};

// Restores the copy at backupPath in place of the database at dbPath. The practice connection is
// closed first, and is open on the restored file afterwards when it succeeds; a restore that changes
// nothing opens it again on the file in place, as it was. A file in place that another process is
// reading or writing is not replaced.
Restored RestoreRecords(const QString& dbPath, const QString& backupPath);

} // namespace keyflow
