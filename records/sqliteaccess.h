#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include <QByteArrayView>
#include <functional>
#include <vector>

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

// SQLite's own words about the last failure of a runner, also after the connection was closed.
QString SQLite3LastErrorMessage();

// Runs a select into query result rows. True when it ran to its end; false with an error text
// (the connection then is closed) otherwise.
bool SQLite3Query(const QString& sql, QStringList& rows, QString& errorText);

// ---- Streaming reads, online backups and checks of whole files ----

// The fields of one result row as SQLite's UTF-8 text (a NULL is empty); valid only during the call.
using SqlRowFields = std::vector<QByteArrayView>;

// Runs a select on the practice connection and hands each row to onRow as it is read, without
// collecting the rows. True when it ran to its end; false with an error text otherwise (the
// connection stays open).
bool SQLite3QueryEach(const QString& sql, const std::function<void(const SqlRowFields&)>& onRow, QString& errorText);

// True when the practice database holds a table of that name.
bool SQLite3TableExists(const QString& table, QString& errorText);

// An online copy of one database file into a new file, a few pages at a time, on two connections
// of its own. The source is opened read-only and never waited for: a step that meets its lock
// just reports that it should be tried again.
class SqliteFileBackup {
public:
    enum class StepResult { More, Busy, Done, Failed };

    SqliteFileBackup() = default;
    ~SqliteFileBackup();
    SqliteFileBackup(const SqliteFileBackup&) = delete;
    SqliteFileBackup& operator=(const SqliteFileBackup&) = delete;

    // Opens the source and creates the destination, which is written without a journal or syncs:
    // it is a new file that the caller checks and syncs before keeping it. False with an error text
    // when it cannot start.
    bool start(const QString& sourcePath, const QString& destinationPath, QString& errorText);
    // Copies up to `pages` more pages. After Done or Failed both connections are closed.
    StepResult step(int pages, QString& errorText);
    // Closes both connections; the destination file stays as far as it was written.
    void close();

private:
    void* m_source = nullptr;
    void* m_destination = nullptr;
    void* m_backup = nullptr;
};

// Runs PRAGMA integrity_check on a database file through a read-only connection of its own. True
// when SQLite answers "ok"; false with the first problem (or why it could not run) otherwise.
bool SQLite3FileIntegrityOk(const QString& path, QString& errorText);
// ---- Statements with bound values ----
// A value is bound by its type: a null QVariant as NULL, an integer as an integer, anything else as
// its text. Nothing of a value ever becomes part of the statement's text.

// Runs a statement that returns no rows once for each row of values; it is prepared once. The error
// text (empty on success) names the statement and what SQLite says. The connection stays open.
QString SQLite3NonQueryBound(const QString& sql, const QList<QVariantList>& rows);
// The same as one try with the fault it means for the learner's file, as SQLite3Run gives it.
SqliteOutcome SQLite3RunBound(const QString& sql, const QList<QVariantList>& rows);

// One row of a bound query, read in place while the row is current.
class SqlRow {
public:
    explicit SqlRow(void* statement)
        : m_statement(statement)
    {
    }
    bool isNull(int column) const;
    qint64 integer(int column) const;
    // The first byte of a text field; 0 for NULL or an empty text.
    char firstByte(int column) const;
    QString text(int column) const;
    // The UTF-8 bytes of a text field, valid until the next row; empty for NULL.
    const char* utf8(int column) const;

private:
    void* m_statement;
};

// Runs a select with bound values, handing each row to `row`. The error text is empty on success;
// the connection stays open.
QString SQLite3QueryBound(
    const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row);

// Runs the same select once for each set of bound values, each on a read-only connection of its
// own to the open database and in a thread of its own, so that a long period can be read on several
// cores. row(part, current row) is called on the part's thread: each part may touch only its own
// state. The error text (of the first part that failed) is empty on success.
QString SQLite3QueryBoundParallel(const QString& sql, const QList<QVariantList>& parts,
    const std::function<void(qsizetype part, const SqlRow&)>& row);

} // namespace keyflow
