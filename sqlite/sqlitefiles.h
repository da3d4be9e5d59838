// Streaming reads of the practice connection, online backups of database files, and their integrity checks.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

namespace keyflow {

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

} // namespace keyflow
