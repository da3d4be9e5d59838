// The access layer's work on database files other than the practice connection's.
#pragma once

#include "outcome.h"
#include "sqlitebound.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace keyflow {

// Database files other than the practice connection's: online copies, integrity checks and
// reads, each on connections of its own that are closed before the call returns.

// An online copy of one database file into a new file, a few pages at a time. The source is opened
// read-only and never waited for: a step that meets its lock just reports that it should be tried
// again.
class SqliteFileBackup {
public:
    enum class StepResult { More, Busy, Done, Failed };

    SqliteFileBackup() = default;
    ~SqliteFileBackup();
    SqliteFileBackup(const SqliteFileBackup&) = delete;
    SqliteFileBackup& operator=(const SqliteFileBackup&) = delete;

    // Opens the source and creates the destination, which is written without a journal or syncs:
    // it is a new file that the caller checks and syncs before keeping it.
    Outcome start(const QString& sourcePath, const QString& destinationPath);
    // Copies up to `pages` more pages; `failure` says why after Failed. After Done or Failed both
    // connections are closed.
    StepResult step(int pages, Outcome& failure);
    // Closes both connections; the destination file stays as far as it was written.
    void close();

private:
    void* m_source = nullptr;
    void* m_destination = nullptr;
    void* m_backup = nullptr;
};

// Runs PRAGMA integrity_check on a database file, read-only. Ok when SQLite answers "ok"; otherwise
// Fault::Damaged with the first problem (or why the check could not run), Fault::Locked while another
// connection writes. Without locks the check takes none, so that it never keeps a writer waiting:
// a page written meanwhile may then look damaged, and only a check with locks can say that it is.
Outcome SQLite3FileIntegrity(const QString& path, bool withoutLocks = false);

// The version (user_version) in the file's header, read from the file itself: it is there to be
// read while another program holds the file locked. Fault::NotADatabase for a file without the
// header of a database.
Outcome SQLite3FileUserVersion(const QString& path, int& version);

// Opens the file for writing once, so that SQLite rolls back the journal that a program ended in
// the middle of a transaction left beside it; the file then holds what was last committed. A file
// without such a journal stays as it was.
Outcome SQLite3FileRollBack(const QString& path);

// Whether a connection of another process holds one of SQLite's locks on the file: it is reading
// or writing it at this moment.
Outcome SQLite3FileInUse(const QString& path, bool& inUse);

// Runs a select with bound values on a database file opened read-only.
Outcome SQLite3FileQuery(
    const QString& path, const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row);

} // namespace keyflow
