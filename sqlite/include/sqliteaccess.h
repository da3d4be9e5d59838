// The access layer's practice connection and its statement runners.
#pragma once

#include "outcome.h"

#include <QString>
#include <QStringList>

namespace keyflow {

// The only code that talks to SQLite (with sqlitebound.h and sqlitefiles.h): the library delivered
// beside the program, the one practice connection opened at start-up, and its statement runners.
// Every operation that can fail returns an Outcome; nothing here shows a message or ends the program.
//
// Query result rows: element 0 holds the column names joined by TAB, elements 1 to n the rows,
// their fields joined by TAB (a NULL is an empty field). With no row there is only element 0,
// and it is empty.

// Loads libsqlite3.so.0 from the folder (empty: the program folder). A second call loads nothing.
Outcome LoadSqliteLibraries(const QString& folder);

// Opens the practice database, which must exist: SQLite would create a missing file. A missing
// file fails with Fault::Missing and "DBファイルが見つかりません"; one SQLite cannot open with
// "DBFile Open Error" and the reason.
Outcome OpenPracticeDb(const QString& path);
// Closes the connection; a journal kept between writes is removed first.
void ClosePracticeDb();
QString PracticeDbPath();
// True when SQLite could open the file for reading only.
bool PracticeDbIsReadOnly();
// True while the practice connection is open.
bool PracticeDbIsOpen();

// From now on the connection keeps its rollback journal between writes: each write overwrites it
// in place instead of creating and deleting a file, which on a disk that syncs slowly takes about
// a third off the commit of a run. Durability is the same.
Outcome KeepJournalBetweenWrites();

// One try of a statement that returns no rows. A lock outlasting SQLite's brief wait fails with
// Fault::Locked and "The database file is locked"; any other failure with the error text
// "Err:SQLite3 NonQueryFunc", the cause ("SQL error or missing database" for a statement SQLite
// cannot compile, "想定外" otherwise), the statement, and SQLite's own words on a line of their own.
// The connection stays open, so that a transaction can be rolled back after it.
Outcome SQLite3Run(const QString& sql);

// Runs every statement of a script in its order, as a schema file holds them; stops at the first
// that fails.
Outcome SQLite3RunScript(const QString& script);

// Runs a select to its end into query result rows. Another program's lock is waited out for a
// while. A failure closes the connection and gives the error text: the code ("Returned 21:Library
// used incorrectly" for a statement SQLite cannot compile), the statement, "DBファイルを閉じました"
// and SQLite's own words.
Outcome SQLite3Query(const QString& sql, QStringList& rows);

// How long a write (the store's RetryWhileLocked) and a query (SQLite3Query) go on waiting out another
// process's lock before they report it. The program keeps these; tests that hold a lock on purpose
// shorten them so as not to spend their time waiting.
struct LockWaits {
    qint64 writeMs = 2000;
    qint64 queryMs = 4000;
};
void SetLockWaits(const LockWaits& waits);
LockWaits CurrentLockWaits();

// A write transaction on the practice connection: begun immediate, so that the lock is taken before
// anything is read, and rolled back when the guard goes unless it was committed.
class SqlTransaction {
public:
    SqlTransaction();
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    // Whether the transaction could begin.
    const Outcome& began() const { return m_began; }
    Outcome commit();

private:
    Outcome m_began;
    bool m_open = false;
};

} // namespace keyflow
