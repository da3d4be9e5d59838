// Statements with bound values on the practice connection, and rows read in place.
#include "sqlitebound.h"

#include "sqliteinternal.h"

#include <sqlite3.h>

namespace keyflow {

namespace sqliteinternal {

    namespace {
        // Decides which values BindValues stores as 64-bit integers. Bool counts as one, so true
        // is bound as 1; doubles, dates and strings fall to the default and travel as text.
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
    } // namespace

    // Stops at the first bind that fails and leaves the earlier ones in place. The statement must
    // be fresh or reset, because SQLite refuses to bind to one that is still being stepped.
    int BindValues(sqlite3_stmt* statement, const QVariantList& values)
    {
        if (Api.parameterCount(statement) != values.size())
            return SQLITE_RANGE;
        // The list counts from 0 and SQLite's parameters from 1, so values.at(0) goes to parameter
        // 1.
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& value = values.at(i);
            int rc = SQLITE_OK;
            if (value.isNull())
                rc = Api.bindNull(statement, i + 1);
            else if (IsIntegerType(value))
                rc = Api.bindInt64(statement, i + 1, value.toLongLong());
            else {
                // The length is given in bytes of UTF-16, so "abc" passes 6. SQLITE_TRANSIENT
                // makes SQLite copy the text at once, which is needed because `text` is gone
                // before the statement is stepped.
                const QString text = value.toString();
                rc = Api.bindText16(
                    statement, i + 1, text.utf16(), static_cast<int>(2 * text.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                return rc;
        }
        return SQLITE_OK;
    }

    int StepBound(
        sqlite3* db, const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row)
    {
        Statement statement;
        int rc = SQLite3PrepareV2(db, sql, statement);
        if (rc != SQLITE_OK)
            return rc;
        // Empty SQL or a lone comment prepares without error but yields no statement; the code
        // turns that into a failure.
        if (!statement.get())
            return SQLITE_MISUSE;
        rc = BindValues(statement.get(), values);
        if (rc != SQLITE_OK)
            return rc;
        // One SqlRow serves the whole loop: it holds only the statement, so each step changes what
        // it reads. A callback must copy what it wants to keep.
        const SqlRow current(statement.get());
        while ((rc = Api.step(statement.get())) == SQLITE_ROW)
            row(current);
        return rc;
    }

} // namespace sqliteinternal

using namespace sqliteinternal;

namespace {

    QString BoundErrorText(const QString& cause, const QString& sql)
    {
        return QStringLiteral("Err:SQLite3 BoundFunc") + CrLf + cause + CrLf + sql + CrLf;
    }

    // BindValues returns SQLITE_RANGE on a count mismatch without a failing SQLite call, so the
    // connection may have no message about it; this case brings its own words.
    QString RcCause(int rc)
    {
        if (rc == SQLITE_RANGE)
            return QStringLiteral("Returned 25:the values do not match the parameters");
        return QStringLiteral("Returned %1:%2").arg(rc).arg(ConnectionMessage(PracticeDbHandle));
    }

    // Failed sorts the fault and fills the message. A lock keeps the fixed text set there; other
    // faults get the longer text with cause and SQL.
    Outcome BoundFailure(int rc, const QString& sql)
    {
        Outcome outcome = Failed(PracticeDbHandle, rc, QString());
        if (outcome.fault != Fault::Locked)
            outcome.errorText = BoundErrorText(RcCause(rc), sql);
        return outcome;
    }

    sqlite3_stmt* StatementOf(void* statement)
    {
        return static_cast<sqlite3_stmt*>(statement);
    }

} // namespace

Outcome SQLite3RunBound(const QString& sql, const QList<QVariantList>& rows)
{
    if (!PracticeDbHandle)
        return Outcome::failure(
            Fault::Other, BoundErrorText(QStringLiteral("Returned 21:Library used incorrectly"), sql));
    Statement statement;
    int rc = SQLite3PrepareV2(PracticeDbHandle, sql, statement);
    if (rc != SQLITE_OK || !statement.get())
        return BoundFailure(rc == SQLITE_OK ? SQLITE_MISUSE : rc, sql);
    // Each row is bound, stepped and reset in turn. Rows done before a failing one are not undone
    // here, so all-or-nothing needs a transaction opened by the caller.
    for (const QVariantList& values : rows) {
        rc = BindValues(statement.get(), values);
        if (rc == SQLITE_OK)
            rc = Api.step(statement.get());
        // SQLITE_ROW ends up here too: a statement that returns a row counts as failed.
        if (rc != SQLITE_DONE) {
            // The outcome is built before the reset, while the connection still reports this
            // step's error.
            Outcome outcome = BoundFailure(rc, sql);
            Api.reset(statement.get());
            return outcome;
        }
        // Without the reset the next row's binds would be refused. A reset keeps the old values,
        // so they are cleared separately.
        Api.reset(statement.get());
        Api.clearBindings(statement.get());
    }
    return {};
}

Outcome SQLite3QueryBound(const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row)
{
    if (!PracticeDbHandle)
        return Outcome::failure(
            Fault::Other, BoundErrorText(QStringLiteral("Returned 21:Library used incorrectly"), sql));
    const int rc = StepBound(PracticeDbHandle, sql, values, row);
    if (rc != SQLITE_DONE)
        return BoundFailure(rc, sql);
    return {};
}

qint64 SQLite3LastInsertRowId()
{
    return PracticeDbHandle ? Api.lastInsertRowid(PracticeDbHandle) : 0;
}

int SqlRow::columns() const
{
    return Api.columnCount(StatementOf(m_statement));
}

// Ask this before text() or bytes() on the same column: SQLite leaves the type undefined once a
// read has converted the value.
bool SqlRow::isNull(int column) const
{
    return Api.columnType(StatementOf(m_statement), column) == SQLITE_NULL;
}

// SQLite converts on reading: NULL gives 0, and a text such as "12" gives 12.
qint64 SqlRow::integer(int column) const
{
    return Api.columnInt64(StatementOf(m_statement), column);
}

QString SqlRow::text(int column) const
{
    return Utf8PtrToString(Api.columnText(StatementOf(m_statement), column));
}

QByteArrayView SqlRow::bytes(int column) const
{
    // The text is fetched before its length because fetching may convert the value: an integer 42
    // becomes "42", and the count is then 2. The view points into SQLite's memory, so the next
    // step invalidates it.
    const auto* text = reinterpret_cast<const char*>(Api.columnText(StatementOf(m_statement), column));
    return text ? QByteArrayView(text, Api.columnBytes(StatementOf(m_statement), column)) : QByteArrayView();
}

} // namespace keyflow
