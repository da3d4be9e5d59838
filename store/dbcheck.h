#pragma once

#include "outcome.h"

namespace keyflow {

// Checks the open practice database before the learner types: that every table the program writes
// is there in the program's shape, that the newest run can be read, and that a run of each kind can
// be written as a drill writes it (in a transaction that is rolled back, so the file stays as it
// was). A failure's text names the cause and the file. Another program's lock is waited out for a
// while and then leaves the check to the first run that is stored, reported on standard error.
Outcome CheckPracticeDb();

// The same for t_learn alone, the table every version of the file has: run before the migrations,
// so that a file that is no practice database is said to be one before anything is changed.
Outcome CheckPracticeTable();

// A migration's failure as the learner is told it.
Outcome MigrationFailure(const Outcome& outcome);

} // namespace keyflow
