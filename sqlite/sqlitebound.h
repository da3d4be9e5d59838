// Statements with bound values on the practice connection, and bound selects read on several cores.
#pragma once

#include "sqliteaccess.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace keyflow {

// A value is bound by its type: a null QVariant as NULL, an integer as an integer, anything else as
// its text. Nothing of a value ever becomes part of the statement's text.

// Runs a statement that returns no rows once for each row of values; it is prepared once. The error
// text (empty on success) names the statement and what SQLite says. The connection stays open.
QString SQLite3NonQueryBound(const QString& sql, const QList<QVariantList>& rows);
// The same as one try with the fault it means for the learner's file, as SQLite3Run gives it.
SqliteOutcome SQLite3RunBound(const QString& sql, const QList<QVariantList>& rows);

// One row of a bound query, read in place while the row is current.
class SqlRow {
public:
    explicit SqlRow(void* statement)
        : m_statement(statement)
    {
    }
    bool isNull(int column) const;
    qint64 integer(int column) const;
    // The first byte of a text field; 0 for NULL or an empty text.
    char firstByte(int column) const;
    QString text(int column) const;
    // The UTF-8 bytes of a text field, valid until the next row; empty for NULL.
    const char* utf8(int column) const;

private:
    void* m_statement;
};

// Runs a select with bound values, handing each row to `row`. The error text is empty on success;
// the connection stays open.
QString SQLite3QueryBound(
    const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row);

// Runs a select once for each set of bound values, prepared once, on the practice connection; row(set,
// current row) gets each row with the number of its set. The error text is empty on success; the
// connection stays open.
QString SQLite3QueryBoundEach(const QString& sql, const QList<QVariantList>& valueSets,
    const std::function<void(qsizetype set, const SqlRow&)>& row);

// Runs the same select once for each set of bound values, each on a read-only connection of its
// own to the open database and in a thread of its own, so that a long period can be read on several
// cores. row(part, current row) is called on the part's thread: each part may touch only its own
// state. The error text (of the first part that failed) is empty on success.
QString SQLite3QueryBoundParallel(const QString& sql, const QList<QVariantList>& parts,
    const std::function<void(qsizetype part, const SqlRow&)>& row);

} // namespace keyflow
