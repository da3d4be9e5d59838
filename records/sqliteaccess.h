#pragma once

#include <QString>
#include <QStringList>

namespace keyflow {

// The only code that talks to SQLite. One connection for the whole run, opened at start-up.
//
// Query result rows: element 0 holds the column names joined by TAB, elements 1 to n the rows,
// their fields joined by TAB (a NULL is an empty field). With no row there is only element 0,
// and it is empty.

// Loads libsqlite3.so.0 from the folder (empty: the program folder). 0 on success, 1 on failure.
int LoadSqliteLibraries(const QString& folder);

// Opens the practice database; returns only when it is open, otherwise shows why and ends.
void OpenPracticeDb(const QString& path);
void ClosePracticeDb();

// Runs a statement that returns no rows. errorText is empty on success.
void SQLite3NonQuery(const QString& sql, QString& errorText);

// Runs a select into query result rows. True when it ran to its end; false with an error text
// (the connection then is closed) otherwise.
bool SQLite3Query(const QString& sql, QStringList& rows, QString& errorText);

} // namespace keyflow
