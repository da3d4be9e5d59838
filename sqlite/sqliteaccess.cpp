// The core of the access layer: loading SQLite, the one practice connection, and its statement runners.
#include "sqliteaccess.h"

#include "sqliteinternal.h"

#include "messages.h"
#include "paths.h"
#include "text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cmath>

namespace keyflow {

namespace sqliteinternal {

    void* SqliteDllHandle = nullptr;
    SqliteApi Api;
    sqlite3* PracticeDbHandle = nullptr;
    QString LastSqliteMessage;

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
    // A journal grown by a large transaction is cut back to 1 MiB after it.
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
