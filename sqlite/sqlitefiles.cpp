// Streaming reads of the practice connection, online backups of database files, and their integrity checks.
#include "sqlitefiles.h"

#include "sqliteinternal.h"

#include <QFile>

#include <sqlite3.h>

namespace keyflow {

using namespace sqliteinternal;

namespace {

    const QString NoLibraryText = QStringLiteral("SQLite is not loaded");

    QString ConnectionErrorText(sqlite3* db, int rc)
    {
        return QStringLiteral("SQLite error %1: %2").arg(rc).arg(ConnectionMessage(db));
    }

    // Opens a connection of its own; false with an error text (and nothing left open) otherwise.
    bool OpenFile(const QString& path, int flags, sqlite3*& db, QString& errorText)
    {
        db = nullptr;
        const int rc = Api.openV2(QFile::encodeName(path).constData(), &db, flags, nullptr);
        if (rc == SQLITE_OK)
            return true;
        errorText = ConnectionErrorText(db, rc);
        if (db)
            Api.close(db);
        db = nullptr;
        return false;
    }

    // Steps a prepared statement to its end, handing each row's fields to onRow.
    bool StepRows(
        sqlite3* db, const QString& sql, const std::function<void(const SqlRowFields&)>& onRow, QString& errorText)
    {
        errorText.clear();
        Statement statement;
        int rc = SQLite3PrepareV2(db, sql, statement);
        if (rc != SQLITE_OK || !statement.get()) {
            errorText = ConnectionErrorText(db, rc == SQLITE_OK ? SQLITE_MISUSE : rc);
            return false;
        }
        SqlRowFields fields(static_cast<size_t>(Api.columnCount(statement.get())));
        for (;;) {
            rc = Api.step(statement.get());
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW) {
                errorText = ConnectionErrorText(db, rc);
                return false;
            }
            for (size_t i = 0; i < fields.size(); ++i) {
                const int column = static_cast<int>(i);
                const auto* text = reinterpret_cast<const char*>(Api.columnText(statement.get(), column));
                fields[i] = text ? QByteArrayView(text, Api.columnBytes(statement.get(), column)) : QByteArrayView();
            }
            onRow(fields);
        }
        rc = statement.finalize();
        if (rc != SQLITE_OK) {
            errorText = ConnectionErrorText(db, rc);
            return false;
        }
        return true;
    }

} // namespace

bool SQLite3QueryEach(const QString& sql, const std::function<void(const SqlRowFields&)>& onRow, QString& errorText)
{
    if (!PracticeDbHandle) {
        errorText = PracticeDbHandle ? NoLibraryText : QStringLiteral("The database is not open");
        return false;
    }
    return StepRows(PracticeDbHandle, sql, onRow, errorText);
}

bool SQLite3TableExists(const QString& table, QString& errorText)
{
    bool found = false;
    QString name = table;
    name.replace(u'\'', QStringLiteral("''"));
    const QString sql = QStringLiteral("select 1 from sqlite_master where type = 'table' and name = '") + name + u'\'';
    if (!SQLite3QueryEach(
            sql, [&found](const SqlRowFields&) { found = true; }, errorText))
        return false;
    return found;
}

SqliteFileBackup::~SqliteFileBackup()
{
    close();
}

bool SqliteFileBackup::start(const QString& sourcePath, const QString& destinationPath, QString& errorText)
{
    close();
    errorText.clear();
    if (!SqliteDllHandle) {
        errorText = NoLibraryText;
        return false;
    }
    sqlite3* source = nullptr;
    sqlite3* destination = nullptr;
    if (!OpenFile(sourcePath, SQLITE_OPEN_READONLY, source, errorText))
        return false;
    if (!OpenFile(destinationPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, destination, errorText)) {
        Api.close(source);
        return false;
    }
    // The copy is a new file, checked and synced before it is kept: neither a journal nor syncs
    // between the steps, whose writes would otherwise wait for the disk.
    const auto ignore = [](const SqlRowFields&) {};
    if (!StepRows(destination, QStringLiteral("pragma journal_mode = off"), ignore, errorText)
        || !StepRows(destination, QStringLiteral("pragma synchronous = off"), ignore, errorText)) {
        Api.close(destination);
        Api.close(source);
        return false;
    }
    sqlite3_backup* backup = Api.backupInit(destination, "main", source, "main");
    if (!backup) {
        errorText = ConnectionErrorText(destination, SQLITE_ERROR);
        Api.close(destination);
        Api.close(source);
        return false;
    }
    m_source = source;
    m_destination = destination;
    m_backup = backup;
    return true;
}

SqliteFileBackup::StepResult SqliteFileBackup::step(int pages, QString& errorText)
{
    errorText.clear();
    if (!m_backup) {
        errorText = QStringLiteral("No backup is running");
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
        errorText = ConnectionErrorText(static_cast<sqlite3*>(m_destination), rc == SQLITE_DONE ? finished : rc);
    close();
    return errorText.isEmpty() ? StepResult::Done : StepResult::Failed;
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

bool SQLite3FileIntegrityOk(const QString& path, QString& errorText)
{
    errorText.clear();
    if (!SqliteDllHandle) {
        errorText = NoLibraryText;
        return false;
    }
    sqlite3* db = nullptr;
    if (!OpenFile(path, SQLITE_OPEN_READONLY, db, errorText))
        return false;
    QByteArray first;
    const bool ran = StepRows(
        db, QStringLiteral("pragma integrity_check"),
        [&first](const SqlRowFields& fields) {
            if (first.isEmpty() && !fields.empty())
                first = fields.front().toByteArray();
        },
        errorText);
    Api.close(db);
    if (!ran)
        return false;
    if (first == "ok")
        return true;
    errorText = first.isEmpty() ? QStringLiteral("integrity_check gave no answer") : QString::fromUtf8(first);
    return false;
}

} // namespace keyflow
