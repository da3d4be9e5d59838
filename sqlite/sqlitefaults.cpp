// The one place that turns SQLite's result codes into the layer's Outcome: the kind of fault, what
// SQLite said, and the error text the learner is shown.
#include "sqliteinternal.h"

#include <cerrno>

namespace keyflow::sqliteinternal {

const QString LockedText = QStringLiteral("The database file is locked");
const QString NoLibraryText = QStringLiteral("SQLite is not loaded");

QString ConnectionMessage(sqlite3* db)
{
    const char* message = db ? Api.errmsg(db) : nullptr;
    const QString text = QString::fromUtf8(message ? message : "");
    // SQLite's word for no failure is no reason to show.
    return text == u"not an error" ? QString() : text;
}

Fault FaultOf(sqlite3* db, int rc)
{
    const int code = db && rc != SQLITE_ROW && rc != SQLITE_DONE ? Api.extendedErrcode(db) : rc;
    const auto primary = [](int c) {
        switch (c & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return Fault::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Fault::Locked;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return Fault::ReadOnly;
        case SQLITE_NOTADB:
            return Fault::NotADatabase;
        case SQLITE_CORRUPT:
            return Fault::Damaged;
        case SQLITE_FULL:
            return Fault::DiskFull;
        case SQLITE_IOERR:
            return Fault::Damaged;
        default:
            return Fault::Other;
        }
    };
    Fault fault = primary(code);
    if (fault == Fault::None)
        fault = primary(rc);
    if ((code & 0xff) == SQLITE_IOERR && db) {
        const int error = Api.systemErrno(db);
        if (error == ENOSPC || error == EDQUOT || error == EFBIG)
            fault = Fault::DiskFull;
        else if (error == EROFS || error == EACCES || error == EPERM)
            fault = Fault::ReadOnly;
    }
    return fault;
}

QString SqliteLine(const QString& message)
{
    return message.isEmpty() ? QString() : QStringLiteral("SQLite: ") + message + CrLf;
}

Outcome Failed(sqlite3* db, int rc, const QString& errorText)
{
    Outcome outcome;
    outcome.fault = FaultOf(db, rc);
    // A row where none was expected, or a statement that compiles to nothing, is a failure too.
    if (outcome.fault == Fault::None)
        outcome.fault = Fault::Other;
    outcome.message = ConnectionMessage(db);
    outcome.errorText = outcome.fault == Fault::Locked ? LockedText : errorText + SqliteLine(outcome.message);
    return outcome;
}

} // namespace keyflow::sqliteinternal
