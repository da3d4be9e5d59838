// The access layer's statements with bound values, and rows read in place.
#pragma once

#include "outcome.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace keyflow {

// Statements with bound values on the practice connection, and rows read in place. A value is
// bound by its type: a null QVariant as NULL, an integer as an integer, anything else as its text.
// Nothing of a value ever becomes part of the statement's text.

// One row of a query, read in place while the row is current.
class SqlRow {
public:
    explicit SqlRow(void* statement)
        : m_statement(statement)
    {
    }
    int columns() const;
    bool isNull(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;
    // The UTF-8 bytes of a field as SQLite gives its text, valid until the next row; empty for NULL.
    QByteArrayView bytes(int column) const;

private:
    void* m_statement;
};

// Runs a statement that returns no rows once for each row of values; it is prepared once. A failure
// gives "Err:SQLite3 BoundFunc", the code and SQLite's words, and the statement; a lock
// Fault::Locked. The connection stays open.
Outcome SQLite3RunBound(const QString& sql, const QList<QVariantList>& rows);

// Runs a select with bound values, handing each row to `row`. The connection stays open.
Outcome SQLite3QueryBound(
    const QString& sql, const QVariantList& values, const std::function<void(const SqlRow&)>& row);

// The row id of the last row inserted into a table with row ids on the practice connection.
qint64 SQLite3LastInsertRowId();

} // namespace keyflow
