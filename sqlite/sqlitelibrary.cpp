// Loading the SQLite library delivered beside the program and resolving the functions the program calls.
#include "sqliteaccess.h"

#include "sqliteinternal.h"

#include "paths.h"

#include <QFile>

#include <dlfcn.h>

namespace keyflow {

using namespace sqliteinternal;

namespace {

    // Stops at the first name the library lacks, leaving the later pointers of `api` null. A false
    // result therefore means a partly filled table that must not be used. A function added to
    // SqliteApi needs its line here too, or it would stay null after a successful load.
    bool ResolveAll(void* library, SqliteApi& api)
    {
        return Resolve(library, "sqlite3_open16", api.open16) && Resolve(library, "sqlite3_open_v2", api.openV2)
            && Resolve(library, "sqlite3_close", api.close) && Resolve(library, "sqlite3_busy_timeout", api.busyTimeout)
            && Resolve(library, "sqlite3_errmsg", api.errmsg)
            && Resolve(library, "sqlite3_extended_errcode", api.extendedErrcode)
            && Resolve(library, "sqlite3_system_errno", api.systemErrno)
            && Resolve(library, "sqlite3_db_readonly", api.dbReadonly)
            && Resolve(library, "sqlite3_last_insert_rowid", api.lastInsertRowid)
            && Resolve(library, "sqlite3_prepare16_v2", api.prepare16v2) && Resolve(library, "sqlite3_step", api.step)
            && Resolve(library, "sqlite3_reset", api.reset) && Resolve(library, "sqlite3_finalize", api.finalize)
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
            && Resolve(library, "sqlite3_clear_bindings", api.clearBindings)
            && Resolve(library, "sqlite3_backup_init", api.backupInit)
            && Resolve(library, "sqlite3_backup_step", api.backupStep)
            && Resolve(library, "sqlite3_backup_finish", api.backupFinish);
    }

} // namespace

Outcome LoadSqliteLibraries(const QString& folder)
{
    // Once a library is loaded, later calls succeed at once and ignore their folder.
    if (SqliteDllHandle)
        return {};
    QString path = folder.isEmpty() ? ProgramFolder() : folder;
    if (!path.endsWith(PathSeparator))
        path += PathSeparator;
    // A folder "/opt/app" gives "/opt/app/libsqlite3.so.0". With a slash in the path, dlopen opens
    // exactly that file and does not search the system's library folders.
    path += QStringLiteral("libsqlite3.so.0");

    // RTLD_NOW makes unresolved symbols fail here instead of at a later call, and RTLD_LOCAL keeps
    // the library's symbols from serving other libraries loaded afterwards.
    void* library = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror describes the latest failure and clears it, so it is read once into a variable;
        // it may also return null.
        const char* why = ::dlerror();
        return Outcome::failure(Fault::Missing, QStringLiteral("SQLiteのライブラリを読み込めません: ") + path,
            QString::fromLocal8Bit(why ? why : ""));
    }
    // Filled as a local first, so the shared Api never holds pointers into a library that is
    // closed again.
    SqliteApi api;
    if (!ResolveAll(library, api)) {
        // Not the library the program needs: nothing of it may be called.
        ::dlclose(library);
        return Outcome::failure(Fault::Other, QStringLiteral("SQLiteのライブラリに必要な関数がありません: ") + path);
    }
    // Handle and table are set only after everything resolved, which is what lets other code take
    // a non-null handle as proof that Api can be called. The library stays open because Api points
    // into it.
    SqliteDllHandle = library;
    Api = api;
    return {};
}

} // namespace keyflow
