// The practice records as the program loads, opens, checks and closes them.
#pragma once

#include "outcome.h"

#include <QString>

namespace keyflow {

// The practice records as the program opens and closes them: SQLite from the program folder, the
// file opened, brought to the program's version and checked before the learner types.

// Loads SQLite from the folder (empty: the program folder).
Outcome LoadSqlite(const QString& folder);

// Opens the database file, runs the migrations it needs and the start-up check, and has the
// connection keep its journal between writes. A failure closes it again; its error text names the
// cause and the file. Another program's lock held beyond the waits does not keep the learner from
// practising in a file at the program's version: the check is left to the first run, and `notice`
// says so. A file that needs a migration then fails with Fault::Locked.
Outcome OpenRecords(const QString& path, QString* notice = nullptr);

// Closes the practice records; the program may end afterwards.
void CloseRecords();

QString RecordsPath();
// True while the practice records are open.
bool RecordsAreOpen();

} // namespace keyflow
