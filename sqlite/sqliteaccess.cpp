// The core of the access layer: the one practice connection and its statement runners.
#include "sqliteaccess.h"

#include "sqlitebound.h"
#include "sqliteinternal.h"

#include "paths.h"
#include "text.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <tuple>

namespace keyflow {

namespace sqliteinternal {

    void* SqliteDllHandle = nullptr;
    SqliteApi Api;
    sqlite3* PracticeDbHandle = nullptr;

} // namespace sqliteinternal

using namespace sqliteinternal;

namespace {

    QString PracticeDbFile;
    // Whether the connection keeps its journal between writes.
    bool JournalKept = false;

    // How long a write and a query go on waiting out a lock, then report it; read on any thread.
    std::atomic<qint64> WriteLockWaitMs { LockWaits().writeMs };
    std::atomic<qint64> QueryLockWaitMs { LockWaits().queryMs };
    constexpr unsigned long LockPauseMs = 20;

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
    QString QueryCauseLine(int rc, const QString& message)
    {
        if (rc == SQLITE_MISUSE)
            return QStringLiteral("Returned 21:Library used incorrectly");
        return QStringLiteral("Returned %1:%2").arg(rc).arg(message);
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

    void ClosePracticeDbHandle()
    {
        JournalKept = false;
        if (PracticeDbHandle) {
            Api.close(PracticeDbHandle);
            PracticeDbHandle = nullptr;
        }
    }

    // Why the file at the path cannot be opened, in the learner's words.
    QString OpenCause(const QString& path)
    {
        const QFileInfo file(path);
        if (file.isDir())
            return QStringLiteral("この名前はフォルダです。");
        if (!QFileInfo(file.path()).isExecutable() || !file.isReadable())
            return QStringLiteral("このファイルを開く権限がありません。");
        return QStringLiteral("SQLiteがこのファイルを開けません。");
    }

} // namespace

Outcome OpenPracticeDb(const QString& path)
{
    ClosePracticeDbHandle();
    PracticeDbFile = path;
    const QString where = IndentedPath(path);
    // SQLite's open would create a missing file; the program never creates the database.
    if (!FileExists(path)) {
        const QFileInfo file(path);
        if (file.isDir() || (file.exists() && !file.isFile()))
            return Outcome::failure(
                Fault::ReadOnly, QStringLiteral("DBFile Open Error") + CrLf + OpenCause(path) + CrLf + CrLf + where);
        if (!QFileInfo(file.path()).isExecutable() && QFileInfo(file.path()).isDir())
            return Outcome::failure(Fault::ReadOnly,
                QStringLiteral("DBFile Open Error") + CrLf + QStringLiteral("記録のフォルダに入る権限がありません。")
                    + CrLf + CrLf + where);
        return Outcome::failure(Fault::Missing, QStringLiteral("DBファイルが見つかりません") + CrLf + CrLf + where);
    }
    if (!SqliteDllHandle)
        return Outcome::failure(Fault::Other, QStringLiteral("DBFile Open Error") + CrLf + NoLibraryText);
    sqlite3* db = nullptr;
    const int rc = SQLite3Open(path, db);
    if (rc != SQLITE_OK) {
        const QString message = ConnectionMessage(db);
        if (db)
            Api.close(db);
        return Outcome::failure(Fault::ReadOnly,
            QStringLiteral("DBFile Open Error") + CrLf + OpenCause(path) + CrLf + CrLf + where + CrLf
                + SqliteLine(message),
            message);
    }
    Api.busyTimeout(db, BusyTimeoutMs);
    PracticeDbHandle = db;
    return {};
}

QString PracticeDbPath()
{
    return PracticeDbFile;
}

bool PracticeDbIsReadOnly()
{
    return PracticeDbHandle && Api.dbReadonly(PracticeDbHandle, "main") == 1;
}

bool PracticeDbIsOpen()
{
    return PracticeDbHandle != nullptr;
}

void SetLockWaits(const LockWaits& waits)
{
    WriteLockWaitMs = waits.writeMs;
    QueryLockWaitMs = waits.queryMs;
}

LockWaits CurrentLockWaits()
{
    return { WriteLockWaitMs, QueryLockWaitMs };
}

Outcome SQLite3Run(const QString& sql)
{
    if (!PracticeDbHandle)
        return Outcome::failure(Fault::Other, NonQueryErrorText(SQLITE_MISUSE, sql));
    Statement statement;
    int rc = SQLite3PrepareV2(PracticeDbHandle, sql, statement);
    if (rc == SQLITE_OK && !statement.get())
        rc = SQLITE_MISUSE; // nothing but a comment
    if (rc == SQLITE_OK) {
        rc = SQLite3Step(statement);
        if (rc == SQLITE_DONE)
            rc = statement.finalize();
    }
    if (rc == SQLITE_OK)
        return {};
    return Failed(PracticeDbHandle, rc, NonQueryErrorText(rc, sql));
}

Outcome SQLite3RunScript(const QString& script)
{
    if (!PracticeDbHandle)
        return Outcome::failure(Fault::Other, NonQueryErrorText(SQLITE_MISUSE, script));
    const char16_t* rest = reinterpret_cast<const char16_t*>(script.utf16());
    const char16_t* end = rest + script.size();
    while (rest < end) {
        Statement statement;
        const void* tail = nullptr;
        const int bytes = static_cast<int>(2 * (end - rest));
        int rc = Api.prepare16v2(PracticeDbHandle, rest, bytes, statement.out(), &tail);
        const QString sql = QString::fromUtf16(rest, static_cast<const char16_t*>(tail) - rest);
        if (rc != SQLITE_OK)
            return Failed(PracticeDbHandle, rc, NonQueryErrorText(rc, sql));
        rest = static_cast<const char16_t*>(tail);
        if (!statement.get())
            continue; // white space and comments
        rc = Api.step(statement.get());
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            return Failed(PracticeDbHandle, rc, NonQueryErrorText(rc, sql));
    }
    return {};
}

Outcome SQLite3Query(const QString& sql, QStringList& rows)
{
    rows = QStringList { QString() };
    Statement statement;
    const auto fail = [&](int rc, const QString& cause) {
        Outcome outcome = Failed(PracticeDbHandle, rc, QString());
        const QString message = outcome.message;
        statement.finalize();
        ClosePracticeDbHandle();
        outcome.errorText = QueryErrorText(cause, sql) + SqliteLine(message);
        return outcome;
    };
    if (!PracticeDbHandle)
        return fail(SQLITE_MISUSE, QueryCauseLine(SQLITE_MISUSE, QString()));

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
            return fail(rc, QueryCauseLine(rc, ConnectionMessage(PracticeDbHandle)));
        rc = SQLite3PrepareV2(PracticeDbHandle, sql, statement);
    }
    // Other prepare failures leave no statement, and stepping it reports the misuse code below.

    // A statement without result columns has no rows to give: it is refused before it runs.
    if (statement.get() && Api.columnCount(statement.get()) == 0)
        return fail(SQLITE_MISUSE, QStringLiteral("Not a query: the statement returns no rows"));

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
            return {};
        } else if (IsLockCode(rc)) {
            if (!keepWaiting())
                return fail(rc, QueryCauseLine(rc, ConnectionMessage(PracticeDbHandle)));
        } else {
            return fail(rc, QueryCauseLine(rc, ConnectionMessage(PracticeDbHandle)));
        }
    }
}

Outcome KeepJournalBetweenWrites()
{
    QString mode;
    Outcome outcome = SQLite3QueryBound(
        QStringLiteral("pragma journal_mode = persist"), {}, [&mode](const SqlRow& row) { mode = row.text(0); });
    if (!outcome.ok())
        return outcome;
    if (mode != u"persist")
        return Outcome::failure(Fault::Other, QStringLiteral("SQLite keeps the journal as ") + mode);
    // A journal grown by a large transaction is cut back to 1 MiB after it.
    outcome = SQLite3QueryBound(QStringLiteral("pragma journal_size_limit = 1048576"), {}, [](const SqlRow&) {});
    if (!outcome.ok())
        return outcome;
    JournalKept = true;
    return {};
}

void ClosePracticeDb()
{
    // Back to a journal that lives only during a write: SQLite removes the kept one, so a closed
    // database leaves nothing beside it. Where another connection is writing, it stays, zeroed,
    // and is harmless; so is a journal the pragma could not remove, and the connection closes anyway.
    if (JournalKept)
        std::ignore = SQLite3QueryBound(QStringLiteral("pragma journal_mode = delete"), {}, [](const SqlRow&) {});
    ClosePracticeDbHandle();
}

SqlTransaction::SqlTransaction()
    : m_began(SQLite3Run(QStringLiteral("begin immediate")))
    , m_open(m_began.ok())
{
}

SqlTransaction::~SqlTransaction()
{
    // A failed statement may have ended the transaction already; then there is nothing to undo. A
    // rollback that fails leaves the transaction to SQLite, which undoes it when the connection closes.
    if (m_open)
        std::ignore = SQLite3Run(QStringLiteral("rollback"));
}

Outcome SqlTransaction::commit()
{
    if (!m_open)
        return m_began.ok() ? Outcome::failure(Fault::Other, QStringLiteral("The transaction is over")) : m_began;
    Outcome outcome = SQLite3Run(QStringLiteral("commit"));
    // A commit that fails on a lock leaves the transaction open, to be rolled back by the guard.
    if (outcome.ok())
        m_open = false;
    return outcome;
}

} // namespace keyflow
