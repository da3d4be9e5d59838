// Online copies, integrity checks and reads of database files on connections of their own.
#include "sqlitefiles.h"

#include "sqliteinternal.h"

#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace keyflow {

using namespace sqliteinternal;

namespace {

    QString ConnectionErrorText(sqlite3* db, int rc)
    {
        return QStringLiteral("SQLite error %1: %2").arg(rc).arg(ConnectionMessage(db));
    }

    Outcome FileFailure(sqlite3* db, int rc)
    {
        Outcome outcome = Failed(db, rc, QString());
        outcome.errorText = ConnectionErrorText(db, rc);
        return outcome;
    }

    // The file system layer of SQLite that takes no locks.
    constexpr const char* NoLocks = "unix-none";
    // Where SQLite keeps its locks in every database file: the pending byte, the reserved byte and
    // the range of shared locks after them.
    constexpr off_t LockBytesStart = 0x40000000;
    constexpr off_t LockBytesLength = 2 + 510;

    // Opens a connection of its own; nothing is left open on a failure.
    Outcome OpenFile(const QString& path, int flags, sqlite3*& db, const char* vfs = nullptr)
    {
        db = nullptr;
        if (!SqliteDllHandle)
            return Outcome::failure(Fault::Other, NoLibraryText);
        const int rc = Api.openV2(QFile::encodeName(path).constData(), &db, flags, vfs);
        if (rc == SQLITE_OK) {
            // These connections read a whole file once, page after page (a copy, a check): a page
            // cache of their own would only add to the program's memory what the system caches anyway.
            StepBound(db, QStringLiteral("pragma cache_size = -128"), {}, [](const SqlRow&) {});
            return {};
        }
        Outcome outcome = FileFailure(db, rc);
        if (db)
            Api.close(db);
        db = nullptr;
        return outcome;
    }

} // namespace

SqliteFileBackup::~SqliteFileBackup()
{
    close();
}

Outcome SqliteFileBackup::start(const QString& sourcePath, const QString& destinationPath)
{
    close();
    sqlite3* source = nullptr;
    sqlite3* destination = nullptr;
    Outcome outcome = OpenFile(sourcePath, SQLITE_OPEN_READONLY, source);
    if (!outcome.ok())
        return outcome;
    outcome = OpenFile(destinationPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, destination);
    if (!outcome.ok()) {
        Api.close(source);
        return outcome;
    }
    // The copy is a new file, checked and synced before it is kept: neither a journal nor syncs
    // between the steps, whose writes would otherwise wait for the disk.
    const auto ignore = [](const SqlRow&) {};
    for (const char* pragma : { "pragma journal_mode = off", "pragma synchronous = off" }) {
        const int rc = StepBound(destination, QString::fromLatin1(pragma), {}, ignore);
        if (outcome.ok() && rc != SQLITE_DONE)
            outcome = FileFailure(destination, rc);
    }
    sqlite3_backup* backup = outcome.ok() ? Api.backupInit(destination, "main", source, "main") : nullptr;
    if (outcome.ok() && !backup)
        outcome = FileFailure(destination, SQLITE_ERROR);
    if (!outcome.ok()) {
        Api.close(destination);
        Api.close(source);
        return outcome;
    }
    m_source = source;
    m_destination = destination;
    m_backup = backup;
    return {};
}

SqliteFileBackup::StepResult SqliteFileBackup::step(int pages, Outcome& failure)
{
    failure = {};
    if (!m_backup) {
        failure = Outcome::failure(Fault::Other, QStringLiteral("No backup is running"));
        return StepResult::Failed;
    }
    const int rc = Api.backupStep(static_cast<sqlite3_backup*>(m_backup), pages);
    if (rc == SQLITE_OK)
        return StepResult::More;
    if (IsLockCode(rc))
        return StepResult::Busy;
    // Finishing reports the step's error; it also ends the copy's write transaction.
    const int finished = Api.backupFinish(static_cast<sqlite3_backup*>(m_backup));
    m_backup = nullptr;
    if (rc != SQLITE_DONE || finished != SQLITE_OK)
        failure = FileFailure(static_cast<sqlite3*>(m_destination), rc == SQLITE_DONE ? finished : rc);
    close();
    return failure.ok() ? StepResult::Done : StepResult::Failed;
}

void SqliteFileBackup::close()
{
    if (m_backup)
        Api.backupFinish(static_cast<sqlite3_backup*>(m_backup));
    if (m_destination)
        Api.close(static_cast<sqlite3*>(m_destination));
    if (m_source)
        Api.close(static_cast<sqlite3*>(m_source));
    m_backup = nullptr;
    m_destination = nullptr;
    m_source = nullptr;
}

Outcome SQLite3FileIntegrity(const QString& path, bool withoutLocks)
{
    QString first;
    const auto firstRow = [&first](const SqlRow& row) {
        if (first.isEmpty())
            first = row.text(0);
    };
    Outcome outcome;
    if (withoutLocks) {
        sqlite3* db = nullptr;
        outcome = OpenFile(path, SQLITE_OPEN_READONLY, db, NoLocks);
        if (outcome.ok()) {
            const int rc = StepBound(db, QStringLiteral("pragma integrity_check"), {}, firstRow);
            if (rc != SQLITE_DONE)
                outcome = FileFailure(db, rc);
            Api.close(db);
        }
    } else {
        outcome = SQLite3FileQuery(path, QStringLiteral("pragma integrity_check"), {}, firstRow);
    }
    if (!outcome.ok()) {
        if (outcome.fault == Fault::Other)
            outcome.fault = Fault::Damaged;
        return outcome;
    }
    if (first == u"ok")
        return {};
    return Outcome::failure(Fault::Damaged, first.isEmpty() ? QStringLiteral("integrity_check gave no answer") : first);
}

Outcome SQLite3FileUserVersion(const QString& path, int& version)
{
    version = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failure(Fault::ReadOnly, file.errorString(), file.errorString());
    // The header's first 16 bytes name the format; bytes 60 to 63 hold the version, big-endian.
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return Outcome::failure(Fault::NotADatabase, QStringLiteral("not a database file"));
    const auto byte = [&header](int i) { return static_cast<quint32>(static_cast<unsigned char>(header[i])); };
    version = static_cast<qint32>(byte(60) << 24 | byte(61) << 16 | byte(62) << 8 | byte(63));
    return {};
}

Outcome SQLite3FileRollBack(const QString& path)
{
    sqlite3* db = nullptr;
    Outcome outcome = OpenFile(path, SQLITE_OPEN_READWRITE, db);
    if (!outcome.ok())
        return outcome;
    Api.busyTimeout(db, BusyTimeoutMs);
    // The first read of the file finds the journal and rolls it back.
    const int rc = StepBound(db, QStringLiteral("select count(*) from sqlite_schema"), {}, [](const SqlRow&) {});
    if (rc != SQLITE_DONE)
        outcome = FileFailure(db, rc);
    Api.close(db);
    return outcome;
}

Outcome SQLite3FileInUse(const QString& path, bool& inUse)
{
    inUse = false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const QString words = QString::fromLocal8Bit(std::strerror(errno));
        return Outcome::failure(Fault::ReadOnly, words, words);
    }
    // Asks whether a write lock on SQLite's lock bytes would meet another process's lock; nothing is
    // locked by asking, and this process's own locks never answer.
    struct flock probe { };
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = LockBytesStart;
    probe.l_len = LockBytesLength;
    Outcome outcome;
    if (::fcntl(fd, F_GETLK, &probe) != 0) {
        const QString words = QString::fromLocal8Bit(std::strerror(errno));
        outcome = Outcome::failure(Fault::Other, words, words);
    } else {
        inUse = probe.l_type != F_UNLCK;
    }
    ::close(fd);
    return outcome;
}

Outcome SQLite3FileQuery(
    const QString& path, const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row)
{
    sqlite3* db = nullptr;
    Outcome outcome = OpenFile(path, SQLITE_OPEN_READONLY, db);
    if (!outcome.ok())
        return outcome;
    Api.busyTimeout(db, BusyTimeoutMs);
    const int rc = StepBound(db, sql, values, row);
    if (rc != SQLITE_DONE)
        outcome = FileFailure(db, rc);
    Api.close(db);
    return outcome;
}

} // namespace keyflow
