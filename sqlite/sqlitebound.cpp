// Statements with bound values on the practice connection, and bound selects read on several cores.
#include "sqlitebound.h"

#include "sqliteinternal.h"

#include <sqlite3.h>

#include <thread>
#include <vector>

namespace keyflow {

using namespace sqliteinternal;

namespace {

    QString BoundErrorText(const QString& cause, const QString& sql)
    {
        return QStringLiteral("Err:SQLite3 BoundFunc") + CrLf + cause + CrLf + sql + CrLf;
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
    int BindValues(sqlite3_stmt* statement, const QVariantList& values)
    {
        if (Api.parameterCount(statement) != values.size())
            return SQLITE_RANGE;
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& value = values.at(i);
            int rc = SQLITE_OK;
            if (value.isNull())
                rc = Api.bindNull(statement, i + 1);
            else if (IsIntegerType(value))
                rc = Api.bindInt64(statement, i + 1, value.toLongLong());
            else {
                const QString text = value.toString();
                rc = Api.bindText16(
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
        return QStringLiteral("Returned %1:%2").arg(rc).arg(CurrentSqliteMessage());
    }

} // namespace

QString SQLite3NonQueryBound(const QString& sql, const QList<QVariantList>& rows)
{
    if (!PracticeDbHandle)
        return BoundErrorText(QStringLiteral("Returned 21:Library used incorrectly"), sql);
    Statement statement;
    int rc = SQLite3PrepareV2(PracticeDbHandle, sql, statement);
    if (rc != SQLITE_OK || !statement.get())
        return BoundErrorText(RcCause(rc == SQLITE_OK ? SQLITE_MISUSE : rc), sql);
    for (const QVariantList& values : rows) {
        rc = BindValues(statement.get(), values);
        if (rc == SQLITE_OK)
            rc = Api.step(statement.get());
        if (rc != SQLITE_DONE) {
            const QString cause = RcCause(rc);
            Api.reset(statement.get());
            return BoundErrorText(cause, sql);
        }
        Api.reset(statement.get());
        Api.clearBindings(statement.get());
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

    // A bound select run once for each set of values, prepared once, on the given connection; the
    // connection's message says what failed.
    QString QueryBoundEachOn(sqlite3* db, const QString& sql, const QList<QVariantList>& valueSets,
        const std::function<void(qsizetype set, const SqlRow&)>& row)
    {
        const auto cause = [db](int rc) {
            if (rc == SQLITE_RANGE)
                return QStringLiteral("Returned 25:the values do not match the parameters");
            return QStringLiteral("Returned %1:%2").arg(rc).arg(ConnectionMessage(db));
        };
        Statement statement;
        int rc = SQLite3PrepareV2(db, sql, statement);
        if (rc != SQLITE_OK || !statement.get())
            return BoundErrorText(cause(rc == SQLITE_OK ? SQLITE_MISUSE : rc), sql);
        const SqlRow current(statement.get());
        for (qsizetype set = 0; set < valueSets.size(); ++set) {
            if (set > 0) {
                Api.reset(statement.get());
                Api.clearBindings(statement.get());
            }
            rc = BindValues(statement.get(), valueSets.at(set));
            if (rc != SQLITE_OK)
                return BoundErrorText(cause(rc), sql);
            while ((rc = Api.step(statement.get())) == SQLITE_ROW)
                row(set, current);
            if (rc != SQLITE_DONE)
                return BoundErrorText(cause(rc), sql);
        }
        return QString();
    }

} // namespace

QString SQLite3QueryBoundEach(const QString& sql, const QList<QVariantList>& valueSets,
    const std::function<void(qsizetype set, const SqlRow&)>& row)
{
    if (!PracticeDbHandle)
        return BoundErrorText(QStringLiteral("Returned 21:Library used incorrectly"), sql);
    return QueryBoundEachOn(PracticeDbHandle, sql, valueSets, row);
}

QString SQLite3QueryBound(const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row)
{
    return SQLite3QueryBoundEach(sql, { values }, [&row](qsizetype, const SqlRow& current) { row(current); });
}

QString SQLite3QueryBoundParallel(
    const QString& sql, const QList<QVariantList>& parts, const std::function<void(qsizetype part, const SqlRow&)>& row)
{
    const char* file = PracticeDbHandle ? Api.dbFilename(PracticeDbHandle, "main") : nullptr;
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
            const int rc = Api.openV2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
            QString& error = errors[static_cast<size_t>(part)];
            if (rc != SQLITE_OK) {
                error = BoundErrorText(QStringLiteral("Returned %1:cannot open a reading connection").arg(rc), sql);
            } else {
                Api.busyTimeout(db, BusyTimeoutMs);
                error = QueryBoundEachOn(
                    db, sql, { parts.at(part) }, [&](qsizetype, const SqlRow& current) { row(part, current); });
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
