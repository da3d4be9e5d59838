#include "sqliteaccess.h"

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
#include <thread>
#include <vector>

namespace keyflow {

namespace {

    // The program never links SQLite: every function comes from the library delivered beside it.
    struct SqliteApi {
        decltype(&::sqlite3_open16) open16 = nullptr;
        decltype(&::sqlite3_close) close = nullptr;
        decltype(&::sqlite3_busy_timeout) busyTimeout = nullptr;
        decltype(&::sqlite3_errmsg) errmsg = nullptr;
        decltype(&::sqlite3_extended_errcode) extendedErrcode = nullptr;
        decltype(&::sqlite3_system_errno) systemErrno = nullptr;
        decltype(&::sqlite3_db_readonly) dbReadonly = nullptr;
        decltype(&::sqlite3_prepare16_v2) prepare16v2 = nullptr;
        decltype(&::sqlite3_step) step = nullptr;
        decltype(&::sqlite3_finalize) finalize = nullptr;
        decltype(&::sqlite3_column_count) columnCount = nullptr;
        decltype(&::sqlite3_column_type) columnType = nullptr;
        decltype(&::sqlite3_column_name) columnName = nullptr;
        decltype(&::sqlite3_column_int64) columnInt64 = nullptr;
        decltype(&::sqlite3_column_double) columnDouble = nullptr;
        decltype(&::sqlite3_column_text) columnText = nullptr;
    };

    void* SqliteDllHandle = nullptr;
    SqliteApi Api;
    // Null whenever no connection is open, so a closed connection is never used again.
    sqlite3* PracticeDbHandle = nullptr;
    QString PracticeDbFile;
    // SQLite's own words about the last failure of a runner, kept past the closing of the connection.
    QString LastSqliteMessage;

    // SQLite itself waits only briefly for another process's lock, so that the window is never
    // frozen for long; the runners wait out the rest between their tries.
    constexpr int BusyTimeoutMs = 50;
    // A write goes on waiting out a lock up to this long, then reports it.
    constexpr qint64 WriteLockWaitMs = 2000;
    // A query goes on waiting out a lock up to this long, then reports it.
    constexpr qint64 QueryLockWaitMs = 4000;
    constexpr unsigned long LockPauseMs = 20;

    const QString CrLf = QStringLiteral("\r\n");

    template <typename F> bool Resolve(void* library, const char* name, F& function)
    {
        function = reinterpret_cast<F>(::dlsym(library, name));
        return function != nullptr;
    }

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
            && Resolve(library, "sqlite3_column_text", api.columnText);
    }

    // Owns one prepared statement; it is finalized on every path out of a runner.
    class Statement {
    public:
        Statement() = default;
        ~Statement() { finalize(); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        sqlite3_stmt* get() const { return m_stmt; }
        sqlite3_stmt** out()
        {
            finalize();
            return &m_stmt;
        }
        int finalize()
        {
            int rc = SQLITE_OK;
            if (m_stmt) {
                rc = Api.finalize(m_stmt);
                m_stmt = nullptr;
            }
            return rc;
        }

    private:
        sqlite3_stmt* m_stmt = nullptr;
    };

    bool IsLockCode(int rc)
    {
        return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
    }

    // The error texts, built in one place.

    QString NonQueryErrorText(int rc, const QString& sql)
    {
        const QString cause
            = rc == SQLITE_ERROR ? QStringLiteral("SQL error or missing database") : QStringLiteral("想定外");
        return QStringLiteral("Err:SQLite3 NonQueryFunc") + CrLf + cause + CrLf + sql + CrLf;
    }

    const QString LockedText = QStringLiteral("The database file is locked");

    QString QueryErrorText(const QString& cause, const QString& sql)
    {
        return cause + CrLf + sql + CrLf + QStringLiteral("DBファイルを閉じました") + CrLf;
    }

    // The first line of a query's error text: the code, and what SQLite says about it.
    QString QueryCauseLine(int rc)
    {
        if (rc == SQLITE_MISUSE)
            return QStringLiteral("Returned 21:Library used incorrectly");
        const char* message = PracticeDbHandle ? Api.errmsg(PracticeDbHandle) : nullptr;
        return QStringLiteral("Returned %1:%2").arg(rc).arg(QString::fromUtf8(message ? message : ""));
    }

    QString CurrentSqliteMessage()
    {
        const char* message = PracticeDbHandle ? Api.errmsg(PracticeDbHandle) : nullptr;
        return QString::fromUtf8(message ? message : "");
    }

    // What a failure means for the learner's file: SQLite's primary code, and for an I/O error the
    // system's reason (a full disk, a quota or a file-size limit all leave no room).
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

    // The single calls of SQLite's functions.

    int SQLite3Open(const QString& path, sqlite3*& db)
    {
        return Api.open16(path.utf16(), &db);
    }

    int SQLite3Close(sqlite3* db)
    {
        return Api.close(db);
    }

    int SQLite3PrepareV2(sqlite3* db, const QString& sql, Statement& statement)
    {
        // Without a tail pointer only the first statement of the text is compiled.
        return Api.prepare16v2(db, sql.utf16(), static_cast<int>(2 * sql.size()), statement.out(), nullptr);
    }

    int SQLite3Step(const Statement& statement)
    {
        // Stepping no statement (a failed prepare) is SQLite's misuse code.
        return statement.get() ? Api.step(statement.get()) : SQLITE_MISUSE;
    }

    QString Utf8PtrToString(const unsigned char* text)
    {
        return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
    }

    QString Utf8PtrToString(const char* text)
    {
        return text ? QString::fromUtf8(text) : QString();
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

void ClosePracticeDb()
{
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

// ---- Streaming reads, online backups and checks of whole files ----

namespace {

    struct SqliteFileApi {
        decltype(&::sqlite3_open_v2) openV2 = nullptr;
        decltype(&::sqlite3_column_bytes) columnBytes = nullptr;
        decltype(&::sqlite3_backup_init) backupInit = nullptr;
        decltype(&::sqlite3_backup_step) backupStep = nullptr;
        decltype(&::sqlite3_backup_finish) backupFinish = nullptr;
    };

    SqliteFileApi FileApi;
    bool FileApiResolved = false;

    // Resolved from the library already loaded, the first time one of these functions is needed.
    bool HaveFileApi()
    {
        if (FileApiResolved)
            return true;
        if (!SqliteDllHandle)
            return false;
        SqliteFileApi api;
        if (!(Resolve(SqliteDllHandle, "sqlite3_open_v2", api.openV2)
                && Resolve(SqliteDllHandle, "sqlite3_column_bytes", api.columnBytes)
                && Resolve(SqliteDllHandle, "sqlite3_backup_init", api.backupInit)
                && Resolve(SqliteDllHandle, "sqlite3_backup_step", api.backupStep)
                && Resolve(SqliteDllHandle, "sqlite3_backup_finish", api.backupFinish)))
            return false;
        FileApi = api;
        FileApiResolved = true;
        return true;
    }

    const QString NoLibraryText = QStringLiteral("SQLite is not loaded");

    QString ConnectionErrorText(sqlite3* db, int rc)
    {
        const char* message = db ? Api.errmsg(db) : nullptr;
        return QStringLiteral("SQLite error %1: %2").arg(rc).arg(QString::fromUtf8(message ? message : ""));
    }

    // Opens a connection of its own; false with an error text (and nothing left open) otherwise.
    bool OpenFile(const QString& path, int flags, sqlite3*& db, QString& errorText)
    {
        db = nullptr;
        const int rc = FileApi.openV2(QFile::encodeName(path).constData(), &db, flags, nullptr);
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
                fields[i]
                    = text ? QByteArrayView(text, FileApi.columnBytes(statement.get(), column)) : QByteArrayView();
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
    if (!PracticeDbHandle || !HaveFileApi()) {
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
    if (!HaveFileApi()) {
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
    sqlite3_backup* backup = FileApi.backupInit(destination, "main", source, "main");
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
    const int rc = FileApi.backupStep(static_cast<sqlite3_backup*>(m_backup), pages);
    if (rc == SQLITE_OK)
        return StepResult::More;
    if (IsLockCode(rc))
        return StepResult::Busy;
    // Finishing reports the step's error; it also ends the copy's write transaction.
    const int finished = FileApi.backupFinish(static_cast<sqlite3_backup*>(m_backup));
    m_backup = nullptr;
    if (rc != SQLITE_DONE || finished != SQLITE_OK)
        errorText = ConnectionErrorText(static_cast<sqlite3*>(m_destination), rc == SQLITE_DONE ? finished : rc);
    close();
    return errorText.isEmpty() ? StepResult::Done : StepResult::Failed;
}

void SqliteFileBackup::close()
{
    if (m_backup)
        FileApi.backupFinish(static_cast<sqlite3_backup*>(m_backup));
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
    if (!HaveFileApi()) {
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

// ---- Statements with bound values ----

namespace keyflow {

namespace {

    struct BindApi {
        decltype(&::sqlite3_bind_int64) bindInt64 = nullptr;
        decltype(&::sqlite3_bind_text16) bindText16 = nullptr;
        decltype(&::sqlite3_bind_null) bindNull = nullptr;
        decltype(&::sqlite3_bind_parameter_count) parameterCount = nullptr;
        decltype(&::sqlite3_reset) reset = nullptr;
        decltype(&::sqlite3_clear_bindings) clearBindings = nullptr;
        decltype(&::sqlite3_open_v2) openV2 = nullptr;
        decltype(&::sqlite3_db_filename) dbFilename = nullptr;
    };

    // Resolved the first time a bound statement runs, from the library already loaded.
    const BindApi* Binder()
    {
        static void* resolvedFrom = nullptr;
        static BindApi api;
        if (!SqliteDllHandle)
            return nullptr;
        if (resolvedFrom != SqliteDllHandle) {
            BindApi next;
            if (!(Resolve(SqliteDllHandle, "sqlite3_bind_int64", next.bindInt64)
                    && Resolve(SqliteDllHandle, "sqlite3_bind_text16", next.bindText16)
                    && Resolve(SqliteDllHandle, "sqlite3_bind_null", next.bindNull)
                    && Resolve(SqliteDllHandle, "sqlite3_bind_parameter_count", next.parameterCount)
                    && Resolve(SqliteDllHandle, "sqlite3_reset", next.reset)
                    && Resolve(SqliteDllHandle, "sqlite3_clear_bindings", next.clearBindings)
                    && Resolve(SqliteDllHandle, "sqlite3_open_v2", next.openV2)
                    && Resolve(SqliteDllHandle, "sqlite3_db_filename", next.dbFilename)))
                return nullptr;
            api = next;
            resolvedFrom = SqliteDllHandle;
        }
        return &api;
    }

    QString BoundErrorText(const QString& cause, const QString& sql)
    {
        return QStringLiteral("Err:SQLite3 BoundFunc") + CrLf + cause + CrLf + sql + CrLf;
    }

    QString ConnectionMessage()
    {
        const char* message = PracticeDbHandle ? Api.errmsg(PracticeDbHandle) : nullptr;
        return QString::fromUtf8(message ? message : "");
    }

    bool IsIntegerType(const QVariant& value)
    {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            return true;
        default:
            return false;
        }
    }

    // Binds the values to parameters 1 to n; SQLite copies the texts.
    int BindValues(const BindApi& api, sqlite3_stmt* statement, const QVariantList& values)
    {
        if (api.parameterCount(statement) != values.size())
            return SQLITE_RANGE;
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& value = values.at(i);
            int rc = SQLITE_OK;
            if (value.isNull())
                rc = api.bindNull(statement, i + 1);
            else if (IsIntegerType(value))
                rc = api.bindInt64(statement, i + 1, value.toLongLong());
            else {
                const QString text = value.toString();
                rc = api.bindText16(
                    statement, i + 1, text.utf16(), static_cast<int>(2 * text.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                return rc;
        }
        return SQLITE_OK;
    }

    QString RcCause(int rc)
    {
        if (rc == SQLITE_RANGE)
            return QStringLiteral("Returned 25:the values do not match the parameters");
        return QStringLiteral("Returned %1:%2").arg(rc).arg(ConnectionMessage());
    }

} // namespace

QString SQLite3NonQueryBound(const QString& sql, const QList<QVariantList>& rows)
{
    const BindApi* api = Binder();
    if (!PracticeDbHandle || !api)
        return BoundErrorText(QStringLiteral("Returned 21:Library used incorrectly"), sql);
    Statement statement;
    int rc = SQLite3PrepareV2(PracticeDbHandle, sql, statement);
    if (rc != SQLITE_OK || !statement.get())
        return BoundErrorText(RcCause(rc == SQLITE_OK ? SQLITE_MISUSE : rc), sql);
    for (const QVariantList& values : rows) {
        rc = BindValues(*api, statement.get(), values);
        if (rc == SQLITE_OK)
            rc = Api.step(statement.get());
        if (rc != SQLITE_DONE) {
            const QString cause = RcCause(rc);
            api->reset(statement.get());
            return BoundErrorText(cause, sql);
        }
        api->reset(statement.get());
        api->clearBindings(statement.get());
    }
    return QString();
}

SqliteOutcome SQLite3RunBound(const QString& sql, const QList<QVariantList>& rows)
{
    SqliteOutcome outcome;
    const QString errorText = SQLite3NonQueryBound(sql, rows);
    if (errorText.isEmpty())
        return outcome;
    outcome.fault = PracticeDbHandle ? FaultOf(Api.extendedErrcode(PracticeDbHandle)) : SqliteFault::Other;
    if (outcome.fault == SqliteFault::None)
        outcome.fault = SqliteFault::Other;
    outcome.message = CurrentSqliteMessage();
    outcome.errorText = outcome.fault == SqliteFault::Locked ? LockedText : errorText;
    LastSqliteMessage = outcome.message;
    return outcome;
}

bool SqlRow::isNull(int column) const
{
    return Api.columnType(static_cast<sqlite3_stmt*>(m_statement), column) == SQLITE_NULL;
}

qint64 SqlRow::integer(int column) const
{
    return Api.columnInt64(static_cast<sqlite3_stmt*>(m_statement), column);
}

char SqlRow::firstByte(int column) const
{
    const unsigned char* text = Api.columnText(static_cast<sqlite3_stmt*>(m_statement), column);
    return text ? static_cast<char>(text[0]) : '\0';
}

const char* SqlRow::utf8(int column) const
{
    const unsigned char* text = Api.columnText(static_cast<sqlite3_stmt*>(m_statement), column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

QString SqlRow::text(int column) const
{
    return Utf8PtrToString(Api.columnText(static_cast<sqlite3_stmt*>(m_statement), column));
}

namespace {

    // One bound select on the given connection; the connection's message says what failed.
    QString QueryBoundOn(sqlite3* db, const BindApi& api, const QString& sql, const QVariantList& values,
        const std::function<void(const SqlRow&)>& row)
    {
        const auto cause = [db](int rc) {
            if (rc == SQLITE_RANGE)
                return QStringLiteral("Returned 25:the values do not match the parameters");
            const char* message = Api.errmsg(db);
            return QStringLiteral("Returned %1:%2").arg(rc).arg(QString::fromUtf8(message ? message : ""));
        };
        Statement statement;
        int rc = SQLite3PrepareV2(db, sql, statement);
        if (rc != SQLITE_OK || !statement.get())
            return BoundErrorText(cause(rc == SQLITE_OK ? SQLITE_MISUSE : rc), sql);
        rc = BindValues(api, statement.get(), values);
        if (rc != SQLITE_OK)
            return BoundErrorText(cause(rc), sql);
        const SqlRow current(statement.get());
        while ((rc = Api.step(statement.get())) == SQLITE_ROW)
            row(current);
        if (rc != SQLITE_DONE)
            return BoundErrorText(cause(rc), sql);
        return QString();
    }

} // namespace

QString SQLite3QueryBound(const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row)
{
    const BindApi* api = Binder();
    if (!PracticeDbHandle || !api)
        return BoundErrorText(QStringLiteral("Returned 21:Library used incorrectly"), sql);
    return QueryBoundOn(PracticeDbHandle, *api, sql, values, row);
}

QString SQLite3QueryBoundParallel(
    const QString& sql, const QList<QVariantList>& parts, const std::function<void(qsizetype part, const SqlRow&)>& row)
{
    const BindApi* api = Binder();
    const char* file = PracticeDbHandle && api ? api->dbFilename(PracticeDbHandle, "main") : nullptr;
    if (!file || !*file)
        return BoundErrorText(QStringLiteral("Returned 21:Library used incorrectly"), sql);
    const QByteArray path(file);
    std::vector<QString> errors(static_cast<size_t>(parts.size()));
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(parts.size()));
    for (qsizetype part = 0; part < parts.size(); ++part) {
        threads.emplace_back([&, part] {
            // Each connection is used by its own thread alone, so it needs no mutex.
            sqlite3* db = nullptr;
            const int rc = api->openV2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
            QString& error = errors[static_cast<size_t>(part)];
            if (rc != SQLITE_OK) {
                error = BoundErrorText(QStringLiteral("Returned %1:cannot open a reading connection").arg(rc), sql);
            } else {
                Api.busyTimeout(db, BusyTimeoutMs);
                error = QueryBoundOn(db, *api, sql, parts.at(part), [&](const SqlRow& current) { row(part, current); });
            }
            if (db)
                SQLite3Close(db);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const QString& error : errors) {
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

} // namespace keyflow
