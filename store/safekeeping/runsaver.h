// Storing finished runs so that none is ever lost: retries, the side file, the next start.
#pragma once

#include "pendingrun.h"

#include <QString>

#include <functional>

namespace keyflow {

// Keeps finished runs from ever being lost. A run the database refuses is written to the side file
// before the learner is asked to try again, and taken out of it once it is stored, so that any end
// of the program after the last key leaves it safe; the side file's runs are stored by a later
// start, or by the next run that is stored.

// Asks the learner whether to try again (true) or to end (false), with the text.
using AskRetry = std::function<bool(const QString& text)>;

enum class SaveResult {
    Stored, // at once
    StoredAfterAsking, // after the learner had to be asked at least once
    Kept, // the learner ended: the runs wait in the side file
    Lost, // the learner ended although the side file could not keep them
};

struct Saved {
    SaveResult result = SaveResult::Stored;
    // What the learner should be told besides, about runs that waited in the side file; usually empty.
    QString notice;
};

// Stores the runs, asking the learner while the database refuses them. Once they are stored, the
// runs that waited in the side file are stored too.
Saved StoreOrKeep(const PendingRuns& runs, const AskRetry& ask);

// Adds the runs to the side file, to be stored by the next run that is stored or the next start; what
// it held is kept, and a side file that cannot be read is set aside first (said in `notice`).
Outcome KeepForLater(const PendingRuns& runs, QString& notice);

// Stores the runs waiting in the side file without asking anyone. A file that is no side file, and
// one with runs the database refuses for good or entries no drill finishes, is kept aside under a
// numbered name; a lock or a full disk leaves it in place for the next try. Ok when every run was
// stored, or there was none; a failure's text is what the learner should be told.
Outcome StorePendingRuns();

} // namespace keyflow
