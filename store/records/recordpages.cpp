// One page of a day's runs at a time, for the records list.
#include "recordpages.h"

#include "sqliteaccess.h"
#include "text.h"

#include <algorithm>

namespace keyflow {

namespace {

    // A text from the database goes into a statement only as a quoted literal.
    QString Quoted(const QString& text)
    {
        QString quoted = text;
        quoted.replace(u'\'', QStringLiteral("''"));
        return u'\'' + quoted + u'\'';
    }

} // namespace

QString DayRecordsPageSql(const QString& day, const PageStart& start, int limit)
{
    // The index on (ymd, hns) holds the runs of one second in row-id order: the pages follow it.
    const bool before = start.kind == PageStart::Before || start.kind == PageStart::FromEnd;
    QString sql = QStringLiteral("select ymd") + CrLf + QStringLiteral("      ,hns") + CrLf
        + QStringLiteral("      ,target") + CrLf + QStringLiteral("      ,sec") + CrLf
        + QStringLiteral("      ,rowid as rid") + CrLf + QStringLiteral("from   t_learn") + CrLf
        + QStringLiteral("where  ymd = ") + Quoted(day) + CrLf;
    if (start.kind == PageStart::After || start.kind == PageStart::Before) {
        // A row id that is no whole number matches no run rather than entering the statement.
        const QString rowId = IsDigitsOnly(start.rowId) ? start.rowId : QStringLiteral("-1");
        sql += QStringLiteral("  and  (hns, rowid) ") + (before ? u'<' : u'>') + QStringLiteral(" (")
            + Quoted(start.hns) + QStringLiteral(", ") + rowId + u')' + CrLf;
    }
    sql += QStringLiteral("order by") + CrLf
        + (before ? QStringLiteral("       hns desc, rowid desc") : QStringLiteral("       hns, rowid")) + CrLf
        + QStringLiteral("limit  ") + QString::number(std::max(limit, 0)) + CrLf;
    if ((start.kind == PageStart::At || start.kind == PageStart::FromEnd) && start.offset > 0)
        sql += QStringLiteral("offset ") + QString::number(start.offset) + CrLf;
    return sql;
}

Outcome GetDayRecordsPage(const QString& day, const PageStart& start, int limit, QStringList& rows)
{
    Outcome outcome = SQLite3Query(DayRecordsPageSql(day, start, limit), rows);
    if (outcome.ok() && (start.kind == PageStart::Before || start.kind == PageStart::FromEnd) && rows.size() > 2)
        std::reverse(rows.begin() + 1, rows.end());
    return outcome;
}

} // namespace keyflow
