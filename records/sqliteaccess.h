#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace keyflow {

// The only code that talks to SQLite. One connection for the whole run, opened at start-up.
//
// Query result rows: element 0 holds the column names joined by TAB, elements 1 to n the rows,
// their fields joined by TAB (a NULL is an empty field). With no row there is only element 0,
// and it is empty.

// Loads libsqlite3.so.0 from the folder (empty: the program folder). 0 on success, 1 on failure.
int LoadSqliteLibraries(const QString& folder);

// Opens the practice database; returns only when it is open, otherwise shows why and ends.
void OpenPracticeDb(const QString& path);
void ClosePracticeDb();

// Runs a statement that returns no rows. errorText is empty on success.
void SQLite3NonQuery(const QString& sql, QString& errorText);

// Runs a select into query result rows. True when it ran to its end; false with an error text
// (the connection then is closed) otherwise.
bool SQLite3Query(const QString& sql, QStringList& rows, QString& errorText);

// ---- Statements with bound values ----
// A value is bound by its type: a null QVariant as NULL, an integer as an integer, anything else as
// its text. Nothing of a value ever becomes part of the statement's text.

// Runs a statement that returns no rows once for each row of values; it is prepared once. The error
// text (empty on success) names the statement and what SQLite says. The connection stays open.
QString SQLite3NonQueryBound(const QString& sql, const QList<QVariantList>& rows);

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

// Runs the same select once for each set of bound values, each on a read-only connection of its
// own to the open database and in a thread of its own, so that a long period can be read on several
// cores. row(part, current row) is called on the part's thread: each part may touch only its own
// state. The error text (of the first part that failed) is empty on success.
QString SQLite3QueryBoundParallel(const QString& sql, const QList<QVariantList>& parts,
    const std::function<void(qsizetype part, const SqlRow&)>& row);

} // namespace keyflow
