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
// cause and the file.
Outcome OpenRecords(const QString& path);

// Closes the practice records; the program may end afterwards.
void CloseRecords();

QString RecordsPath();

} // namespace keyflow
