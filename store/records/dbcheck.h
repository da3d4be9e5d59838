// The check of the open practice database before the learner types.
#pragma once

#include "outcome.h"

#include <QString>

namespace keyflow {

// Checks the open practice database before the learner types: that every table the program writes
// is there in the program's shape, that the newest run can be read, and that a run of each kind can
// be written as a drill writes it (in a transaction that is rolled back, so the file stays as it
// was). A failure's text names the cause and the file. Another program's lock is waited out for a
// while and then reported as Fault::Locked: the check could not be made, and the caller decides.
Outcome CheckPracticeDb();

// The same for t_learn alone, the table every version of the file has: run before the migrations,
// so that a file that is no practice database is said to be one before anything is changed.
Outcome CheckPracticeTable();

// Reads the whole database file as SQLite's integrity check does, on a connection of its own, for a
// thread other than the window's. The first check takes no locks, so that a run the learner
// finishes meanwhile is stored at once; only a problem it finds is checked again with locks, since a
// page being written at that moment may look damaged without them. A writer met is waited out for
// up to a minute. Fault::Damaged with SQLite's first finding when the file is damaged.
Outcome CheckWholeFile(const QString& path);

// A migration's failure as the learner is told it.
Outcome MigrationFailure(const Outcome& outcome);

} // namespace keyflow
