#include "recordpages.h"

#include "messages.h"
#include "modfunc.h"
#include "sqliteaccess.h"

#include <algorithm>

namespace keyflow {

namespace {

    const QString CrLf = QStringLiteral("\r\n");

    void RunQuery(const QString& sql, QStringList& rows)
    {
        QString errorText;
        if (!SQLite3Query(sql, rows, errorText))
            MessageAndEnd(errorText);
    }

    // A text from the database goes into a statement only as a quoted literal.
    QString Quoted(const QString& text)
    {
        QString quoted = text;
        quoted.replace(u'\'', QStringLiteral("''"));
        return u'\'' + quoted + u'\'';
    }

} // namespace

QString DayCountsSql(const QString& firstDay, const QString& lastDay)
{
    // One pass over the period's part of the index on (ymd, hns). Finding each day by its own step in
    // the index instead halves the cost of a period of few days with many runs, but costs ten times
    // as much where every day has a few.
    return QStringLiteral("select ymd") + CrLf + QStringLiteral("      ,count(*) as cnt") + CrLf
        + QStringLiteral("from   t_learn") + CrLf + QStringLiteral("where  ymd between ") + Quoted(firstDay)
        + QStringLiteral(" and ") + Quoted(lastDay) + CrLf + QStringLiteral("group by") + CrLf
        + QStringLiteral("       ymd") + CrLf;
}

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

void GetDayCounts(const QString& firstDay, const QString& lastDay, QStringList& rows)
{
    RunQuery(DayCountsSql(firstDay, lastDay), rows);
}

bool GetDayRecordsPage(const QString& day, const PageStart& start, int limit, QStringList& rows, QString& errorText)
{
    if (!SQLite3Query(DayRecordsPageSql(day, start, limit), rows, errorText))
        return false;
    if ((start.kind == PageStart::Before || start.kind == PageStart::FromEnd) && rows.size() > 2)
        std::reverse(rows.begin() + 1, rows.end());
    return true;
}

} // namespace keyflow
