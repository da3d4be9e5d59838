// The core of the access layer: loading SQLite, the one practice connection, and its statement runners.
#include "sqliteaccess.h"

#include "sqliteinternal.h"

#include "messages.h"
#include "modfunc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace keyflow {

namespace sqliteinternal {

    void* SqliteDllHandle = nullptr;
    SqliteApi Api;
    sqlite3* PracticeDbHandle = nullptr;
    QString LastSqliteMessage;

    const QString CrLf = QStringLiteral("\r\n");
    const QString LockedText = QStringLiteral("The database file is locked");

    QString ConnectionMessage(sqlite3* db)
    {
        const char* message = db ? Api.errmsg(db) : nullptr;
        return QString::fromUtf8(message ? message : "");
    }

    QString CurrentSqliteMessage()
    {
        return ConnectionMessage(PracticeDbHandle);
    }

    SqliteFault FaultOf(int rc)
    {
        switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return SqliteFault::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SqliteFault::Locked;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return SqliteFault::ReadOnly;
        case SQLITE_NOTADB:
            return SqliteFault::NotADatabase;
        case SQLITE_CORRUPT:
            return SqliteFault::Damaged;
        case SQLITE_FULL:
            return SqliteFault::DiskFull;
        case SQLITE_IOERR: {
            const int error = PracticeDbHandle ? Api.systemErrno(PracticeDbHandle) : 0;
            if (error == ENOSPC || error == EDQUOT || error == EFBIG)
                return SqliteFault::DiskFull;
            if (error == EROFS || error == EACCES || error == EPERM)
                return SqliteFault::ReadOnly;
            return SqliteFault::Damaged;
        }
        default:
            return SqliteFault::Other;
        }
    }

} // namespace sqliteinternal

using namespace sqliteinternal;

namespace {

    QString PracticeDbFile;
    // Whether the connection keeps its journal between writes.
    bool JournalKept = false;

    // A write goes on waiting out a lock up to this long, then reports it.
    constexpr qint64 WriteLockWaitMs = 2000;
    // A query goes on waiting out a lock up to this long, then reports it.
    constexpr qint64 QueryLockWaitMs = 4000;
    constexpr unsigned long LockPauseMs = 20;

    bool ResolveAll(void* library, SqliteApi& api)
    {
        return Resolve(library, "sqlite3_open16", api.open16) && Resolve(library, "sqlite3_close", api.close)
            && Resolve(library, "sqlite3_busy_timeout", api.busyTimeout)
            && Resolve(library, "sqlite3_errmsg", api.errmsg)
            && Resolve(library, "sqlite3_extended_errcode", api.extendedErrcode)
            && Resolve(library, "sqlite3_system_errno", api.systemErrno)
            && Resolve(library, "sqlite3_db_readonly", api.dbReadonly)
            && Resolve(library, "sqlite3_prepare16_v2", api.prepare16v2) && Resolve(library, "sqlite3_step", api.step)
            && Resolve(library, "sqlite3_finalize", api.finalize)
            && Resolve(library, "sqlite3_column_count", api.columnCount)
            && Resolve(library, "sqlite3_column_type", api.columnType)
            && Resolve(library, "sqlite3_column_name", api.columnName)
            && Resolve(library, "sqlite3_column_int64", api.columnInt64)
            && Resolve(library, "sqlite3_column_double", api.columnDouble)
            && Resolve(library, "sqlite3_column_text", api.columnText)
            && Resolve(library, "sqlite3_column_bytes", api.columnBytes)
            && Resolve(library, "sqlite3_bind_int64", api.bindInt64)
            && Resolve(library, "sqlite3_bind_text16", api.bindText16)
            && Resolve(library, "sqlite3_bind_null", api.bindNull)
            && Resolve(library, "sqlite3_bind_parameter_count", api.parameterCount)
            && Resolve(library, "sqlite3_reset", api.reset)
            && Resolve(library, "sqlite3_clear_bindings", api.clearBindings)
            && Resolve(library, "sqlite3_open_v2", api.openV2)
            && Resolve(library, "sqlite3_db_filename", api.dbFilename)
            && Resolve(library, "sqlite3_backup_init", api.backupInit)
            && Resolve(library, "sqlite3_backup_step", api.backupStep)
            && Resolve(library, "sqlite3_backup_finish", api.backupFinish);
    }

    // The error texts, built in one place.

    QString NonQueryErrorText(int rc, const QString& sql)
    {
        const QString cause
            = rc == SQLITE_ERROR ? QStringLiteral("SQL error or missing database") : QStringLiteral("想定外");
        return QStringLiteral("Err:SQLite3 NonQueryFunc") + CrLf + cause + CrLf + sql + CrLf;
    }

    QString QueryErrorText(const QString& cause, const QString& sql)
    {
        return cause + CrLf + sql + CrLf + QStringLiteral("DBファイルを閉じました") + CrLf;
    }

    // The first line of a query's error text: the code, and what SQLite says about it.
    QString QueryCauseLine(int rc)
    {
        if (rc == SQLITE_MISUSE)
            return QStringLiteral("Returned 21:Library used incorrectly");
        return QStringLiteral("Returned %1:%2").arg(rc).arg(CurrentSqliteMessage());
    }

    int SQLite3Open(const QString& path, sqlite3*& db)
    {
        return Api.open16(path.utf16(), &db);
    }

    int SQLite3Step(const Statement& statement)
    {
        // Stepping no statement (a failed prepare) is SQLite's misuse code.
        return statement.get() ? Api.step(statement.get()) : SQLITE_MISUSE;
    }

    // A plain decimal with at most 15 significant digits, never an exponent.
    QString FloatText(double value)
    {
        if (!std::isfinite(value))
            return QString::number(value);
        if (value == 0.0)
            return QStringLiteral("0");
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        const int decimals = std::max(0, 14 - exponent);
        QString text = QString::number(value, 'f', decimals);
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        return text;
    }

    // The text of one field of the current row; a NULL, or a type SQLite does not define, is empty.
    QString SQLite3ColumnValue(sqlite3_stmt* statement, int column, int type)
    {
        switch (type) {
        case SQLITE_INTEGER:
            // All 64 bits: a stored number outside 32 bits must not come back as a different number.
            return QString::number(Api.columnInt64(statement, column));
        case SQLITE_FLOAT:
            return FloatText(Api.columnDouble(statement, column));
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            return Utf8PtrToString(Api.columnText(statement, column));
        default:
            return QString();
        }
    }

    QString SQLite3RowText(sqlite3_stmt* statement)
    {
        QString line;
        const int count = Api.columnCount(statement);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                line += u'\t';
            line += SQLite3ColumnValue(statement, i, Api.columnType(statement, i));
        }
        return line;
    }

    QString SQLite3HeaderText(sqlite3_stmt* statement)
    {
        QString line;
        const int count = Api.columnCount(statement);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                line += u'\t';
            line += Utf8PtrToString(Api.columnName(statement, i));
        }
        return line;
    }

    // One try of a statement that returns no rows (or, with rows, of a select), with SQLite's
    // result code; the statement is finalized on every path.
    int RunOnce(const QString& sql, QStringList* rows)
    {
        if (rows)
            *rows = QStringList { QString() };
        Statement statement;
        int rc = PracticeDbHandle ? SQLite3PrepareV2(PracticeDbHandle, sql, statement) : SQLITE_MISUSE;
        if (rc != SQLITE_OK)
            return rc;
        for (;;) {
            rc = SQLite3Step(statement);
            if (rc == SQLITE_ROW && rows) {
                if (rows->size() == 1)
                    (*rows)[0] = SQLite3HeaderText(statement.get());
                rows->append(SQLite3RowText(statement.get()));
                continue;
            }
            if (rc != SQLITE_DONE)
                return rc;
            return statement.finalize();
        }
    }

    void ClosePracticeDbHandle()
    {
        JournalKept = false;
        if (PracticeDbHandle) {
            SQLite3Close(PracticeDbHandle);
            PracticeDbHandle = nullptr;
        }
    }

} // namespace

int LoadSqliteLibraries(const QString& folder)
{
    if (SqliteDllHandle)
        return 0;
    QString path = folder.isEmpty() ? ProgramFolder() : folder;
    if (!path.endsWith(PathSeparator))
        path += PathSeparator;
    path += QStringLiteral("libsqlite3.so.0");

    void* library = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return 1;
    SqliteApi api;
    if (!ResolveAll(library, api)) {
        // Not the library the program needs: nothing of it may be called.
        ::dlclose(library);
        return 1;
    }
    SqliteDllHandle = library;
    Api = api;
    return 0;
}

void ReleaseSqliteCodePages()
{
    link_map* map = nullptr;
    if (!SqliteDllHandle || ::dlinfo(SqliteDllHandle, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return;
    ElfW(Addr) base = map->l_addr;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_addr != *static_cast<ElfW(Addr)*>(data))
                return 0;
            const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                // Only what is mapped from the file and never written: a writable segment holds
                // SQLite's own data, which must stay as it is.
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W))
                    continue;
                const uintptr_t start = (info->dlpi_addr + segment.p_vaddr) & ~(page - 1);
                const uintptr_t end = (info->dlpi_addr + segment.p_vaddr + segment.p_filesz) & ~(page - 1);
                if (end > start)
                    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
            }
            return 1;
        },
        &base);
}

void OpenPracticeDb(const QString& path)
{
    // SQLite's open would create a missing file; the program never creates the database.
    if (!FileExists(path))
        MessageAndEnd(QStringLiteral("DBファイルが見つかりません"));
    if (!SqliteDllHandle)
        MessageAndEnd(QStringLiteral("DBFile Open Error"));
    ClosePracticeDbHandle();

    sqlite3* db = nullptr;
    if (SQLite3Open(path, db) != SQLITE_OK) {
        if (db)
            SQLite3Close(db);
        MessageAndEnd(QStringLiteral("DBFile Open Error"));
    }
    Api.busyTimeout(db, BusyTimeoutMs);
    PracticeDbHandle = db;
    PracticeDbFile = path;
}

QString PracticeDbPath()
{
    return PracticeDbFile;
}

bool PracticeDbIsReadOnly()
{
    return PracticeDbHandle && Api.dbReadonly(PracticeDbHandle, "main") == 1;
}

QString SQLite3LastErrorMessage()
{
    return LastSqliteMessage;
}

void PauseForLock()
{
    // The window is repainted meanwhile; keys and clicks wait in the queue until the write is over.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, static_cast<int>(LockPauseMs));
    QThread::msleep(LockPauseMs);
}

SqliteOutcome RetryWhileLocked(const std::function<SqliteOutcome()>& attempt)
{
    QElapsedTimer waited;
    waited.start();
    SqliteOutcome outcome = attempt();
    while (outcome.fault == SqliteFault::Locked && waited.elapsed() < WriteLockWaitMs) {
        PauseForLock();
        outcome = attempt();
    }
    return outcome;
}

SqliteOutcome SQLite3Run(const QString& sql, QStringList* rows)
{
    SqliteOutcome outcome;
    const int rc = RunOnce(sql, rows);
    if (rc == SQLITE_OK)
        return outcome;
    outcome.fault = FaultOf(PracticeDbHandle ? Api.extendedErrcode(PracticeDbHandle) : rc);
    if (outcome.fault == SqliteFault::None)
        outcome.fault = FaultOf(rc);
    // A row where none was expected is a failure too.
    if (outcome.fault == SqliteFault::None)
        outcome.fault = SqliteFault::Other;
    outcome.message = CurrentSqliteMessage();
    outcome.errorText = outcome.fault == SqliteFault::Locked ? LockedText : NonQueryErrorText(rc, sql);
    LastSqliteMessage = outcome.message;
    return outcome;
}

bool KeepJournalBetweenWrites()
{
    QStringList rows;
    if (!SQLite3Run(QStringLiteral("pragma journal_mode = persist"), &rows).ok() || rows.value(1) != u"persist")
        return false;
    // A journal grown by a large transaction is cut back after it, so the folder holds no more
    // than a few runs' worth of it.
    SQLite3Run(QStringLiteral("pragma journal_size_limit = 1048576"), &rows);
    JournalKept = true;
    return true;
}

void ClosePracticeDb()
{
    // Back to a journal that lives only during a write: SQLite removes the kept one, so a closed
    // database leaves nothing beside it. Where another connection is writing, it stays, zeroed,
    // and is harmless.
    if (JournalKept) {
        QStringList rows;
        SQLite3Run(QStringLiteral("pragma journal_mode = delete"), &rows);
    }
    ClosePracticeDbHandle();
}

void SQLite3NonQuery(const QString& sql, QString& errorText)
{
    errorText.clear();
    QElapsedTimer waited;
    waited.start();
    int rc = RunOnce(sql, nullptr);
    // A lock met reading the schema or writing the row is waited out for a while, then reported;
    // the statement is already finalized, so nothing of it keeps a lock while the box is shown.
    while (rc == SQLITE_BUSY && waited.elapsed() < WriteLockWaitMs) {
        PauseForLock();
        rc = RunOnce(sql, nullptr);
    }
    if (rc == SQLITE_OK)
        return;
    LastSqliteMessage = CurrentSqliteMessage();
    if (rc == SQLITE_BUSY)
        MessageAndEnd(LockedText);
    errorText = NonQueryErrorText(rc, sql);
}

bool SQLite3Query(const QString& sql, QStringList& rows, QString& errorText)
{
    rows = QStringList { QString() };
    errorText.clear();

    Statement statement;
    const auto fail = [&](const QString& cause) {
        LastSqliteMessage = CurrentSqliteMessage();
        statement.finalize();
        ClosePracticeDbHandle();
        errorText = QueryErrorText(cause, sql);
        return false;
    };
    if (!PracticeDbHandle)
        return fail(QueryCauseLine(SQLITE_MISUSE));

    QElapsedTimer waited;
    waited.start();
    // Another process's lock is waited out for a while; anything else that keeps a query from its
    // end is reported at once, so that no query can step for ever.
    const auto keepWaiting = [&]() {
        if (waited.elapsed() >= QueryLockWaitMs)
            return false;
        QThread::msleep(LockPauseMs);
        return true;
    };

    int rc = SQLite3PrepareV2(PracticeDbHandle, sql, statement);
    while (IsLockCode(rc)) {
        if (!keepWaiting())
            return fail(QueryCauseLine(rc));
        rc = SQLite3PrepareV2(PracticeDbHandle, sql, statement);
    }
    // Other prepare failures leave no statement, and stepping it reports the misuse code below.

    // A statement without result columns has no rows to give: it is refused before it runs.
    if (statement.get() && Api.columnCount(statement.get()) == 0)
        return fail(QStringLiteral("Not a query: the statement returns no rows"));

    qsizetype k = 0;
    for (;;) {
        rc = SQLite3Step(statement);
        if (rc == SQLITE_ROW) {
            if (k == 0)
                rows[0] = SQLite3HeaderText(statement.get());
            rows.append(SQLite3RowText(statement.get()));
            ++k;
        } else if (rc == SQLITE_DONE) {
            statement.finalize();
            return true;
        } else if (IsLockCode(rc)) {
            if (!keepWaiting())
                return fail(QueryCauseLine(rc));
        } else {
            return fail(QueryCauseLine(rc));
        }
    }
}

} // namespace keyflow
