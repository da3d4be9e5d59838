// What the access layer's sources share: the resolved library, the practice connection, and their helpers.
#pragma once

// Private to the access layer: it sits beside the sources, on no other target's include path (the
// interface is in include/), so sqlite3.h stays out of every public header.

#include "outcome.h"
#include "sqlitebound.h"
#include "text.h"

#include <QString>

#include <sqlite3.h>

#include <dlfcn.h>

#include <functional>

namespace keyflow::sqliteinternal {

// The program never links SQLite: every function comes from the library delivered beside it.
struct SqliteApi {
    decltype(&::sqlite3_open16) open16 = nullptr;
    decltype(&::sqlite3_open_v2) openV2 = nullptr;
    decltype(&::sqlite3_close) close = nullptr;
    decltype(&::sqlite3_busy_timeout) busyTimeout = nullptr;
    decltype(&::sqlite3_errmsg) errmsg = nullptr;
    decltype(&::sqlite3_extended_errcode) extendedErrcode = nullptr;
    decltype(&::sqlite3_system_errno) systemErrno = nullptr;
    decltype(&::sqlite3_db_readonly) dbReadonly = nullptr;
    decltype(&::sqlite3_last_insert_rowid) lastInsertRowid = nullptr;
    decltype(&::sqlite3_prepare16_v2) prepare16v2 = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_reset) reset = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    decltype(&::sqlite3_column_count) columnCount = nullptr;
    decltype(&::sqlite3_column_type) columnType = nullptr;
    decltype(&::sqlite3_column_name) columnName = nullptr;
    decltype(&::sqlite3_column_int64) columnInt64 = nullptr;
    decltype(&::sqlite3_column_double) columnDouble = nullptr;
    decltype(&::sqlite3_column_text) columnText = nullptr;
    decltype(&::sqlite3_column_bytes) columnBytes = nullptr;
    decltype(&::sqlite3_bind_int64) bindInt64 = nullptr;
    decltype(&::sqlite3_bind_text16) bindText16 = nullptr;
    decltype(&::sqlite3_bind_null) bindNull = nullptr;
    decltype(&::sqlite3_bind_parameter_count) parameterCount = nullptr;
    decltype(&::sqlite3_clear_bindings) clearBindings = nullptr;
    decltype(&::sqlite3_backup_init) backupInit = nullptr;
    decltype(&::sqlite3_backup_step) backupStep = nullptr;
    decltype(&::sqlite3_backup_finish) backupFinish = nullptr;
};

// Null until the library is loaded; every function of Api is resolved when it is.
extern void* SqliteDllHandle;
extern SqliteApi Api;
// Null whenever no connection is open, so a closed connection is never used again.
extern sqlite3* PracticeDbHandle;

// SQLite itself waits only briefly for another process's lock, so that the window is never
// frozen for long; the runners wait out the rest between their tries.
constexpr int BusyTimeoutMs = 50;

extern const QString LockedText;
extern const QString NoLibraryText;

template <typename F> bool Resolve(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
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

inline bool IsLockCode(int rc)
{
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// SQLite's words about a connection's last failure; empty for no connection or no failure.
QString ConnectionMessage(sqlite3* db);

// What a failure on the connection means for the learner's file: SQLite's extended code, and for
// an I/O error the system's reason (a full disk, a quota or a file-size limit all leave no room).
Fault FaultOf(sqlite3* db, int rc);

// SQLite's own words as the line that closes an error text; empty when it has none.
QString SqliteLine(const QString& message);

// The failure of a statement on a connection, with the error text made by `text` from the code.
Outcome Failed(sqlite3* db, int rc, const QString& errorText);

// Binds the values to parameters 1 to n by their types; SQLite copies the texts. SQLITE_RANGE when
// their number is not the statement's.
int BindValues(sqlite3_stmt* statement, const QVariantList& values);

// Prepares a select on the connection, binds the values and steps it to its end, calling `row`
// for each row; SQLite's last code (SQLITE_DONE when it ran to its end).
int StepBound(
    sqlite3* db, const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row);

inline int SQLite3PrepareV2(sqlite3* db, const QString& sql, Statement& statement)
{
    // Without a tail pointer only the first statement of the text is compiled.
    return Api.prepare16v2(db, sql.utf16(), static_cast<int>(2 * sql.size()), statement.out(), nullptr);
}

inline QString Utf8PtrToString(const unsigned char* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

inline QString Utf8PtrToString(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace keyflow::sqliteinternal
