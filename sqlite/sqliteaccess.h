#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace keyflow {

// The only code that talks to SQLite (with sqlitefiles.h and sqlitebound.h). One connection for the
// whole run, opened at start-up.
//
// Query result rows: element 0 holds the column names joined by TAB, elements 1 to n the rows,
// their fields joined by TAB (a NULL is an empty field). With no row there is only element 0,
// and it is empty.

// Loads libsqlite3.so.0 from the folder (empty: the program folder). 0 on success, 1 on failure.
int LoadSqliteLibraries(const QString& folder);

// Opens the practice database; returns only when it is open, otherwise shows why and ends.
void OpenPracticeDb(const QString& path);
// Closes the connection; a journal kept between writes is removed first.
void ClosePracticeDb();

// From now on the connection keeps its rollback journal between writes: each write overwrites it
// in place instead of creating and deleting a file, which on a disk that syncs slowly takes about
// a third off the commit of a run. Durability is the same. False (the connection stays as it was)
// when SQLite refuses it.
bool KeepJournalBetweenWrites();

QString PracticeDbPath();
// True when SQLite could open the file for reading only.
bool PracticeDbIsReadOnly();

// Runs a statement that returns no rows. errorText is empty on success. A lock held by another
// process is waited out for about 2 s (the window is repainted meanwhile); a longer one shows
// "The database file is locked" and ends the program.
void SQLite3NonQuery(const QString& sql, QString& errorText);

// What a failed statement means for the learner's file.
enum class SqliteFault { None, Locked, ReadOnly, NotADatabase, Damaged, DiskFull, Other };

struct SqliteOutcome {
    SqliteFault fault = SqliteFault::None;
    // The runner's error text: "The database file is locked" for a lock, otherwise the text of
    // SQLite3NonQuery. Empty on success.
    QString errorText;
    // SQLite's own words about the failure.
    QString message;
    bool ok() const { return fault == SqliteFault::None; }
};

// One try of a statement, with its query result rows when rows is given (a row without rows is
// a failure). A lock outlasting SQLite's brief wait comes back as Locked. It never ends the
// program and never closes the connection, so a transaction can be rolled back after it.
SqliteOutcome SQLite3Run(const QString& sql, QStringList* rows = nullptr);

// The pause between two tries of a write that met a lock: the window is repainted, and no key or
// click is handled meanwhile.
void PauseForLock();

// Makes the attempt again, after a PauseForLock, for as long as it meets another process's lock,
// up to about 2 s; returns the last outcome.
SqliteOutcome RetryWhileLocked(const std::function<SqliteOutcome()>& attempt);

// SQLite's own words about the last failure of a runner, also after the connection was closed.
QString SQLite3LastErrorMessage();

// Runs a select into query result rows. True when it ran to its end; false with an error text
// (the connection then is closed) otherwise.
bool SQLite3Query(const QString& sql, QStringList& rows, QString& errorText);

} // namespace keyflow
