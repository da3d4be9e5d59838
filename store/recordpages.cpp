#include "recordpages.h"

#include "daytext.h"
#include "messages.h"
#include "sqliteaccess.h"
#include "sqlitebound.h"
#include "text.h"

#include <QDate>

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

QString DayCountSql()
{
    // One step along the index on (ymd, hns) for a day: counting inside one day needs no grouping,
    // which halves the cost of a day of many runs.
    return QStringLiteral("select count(*) as cnt") + CrLf + QStringLiteral("from   t_learn") + CrLf
        + QStringLiteral("where  ymd = ?1") + CrLf;
}

QString DayCountsSql()
{
    // One pass over the period's part of the index on (ymd, hns), for days of few runs: a statement
    // run for each such day would cost more than the grouping.
    return QStringLiteral("select ymd") + CrLf + QStringLiteral("      ,count(*) as cnt") + CrLf
        + QStringLiteral("from   t_learn") + CrLf + QStringLiteral("where  ymd between ?1 and ?2") + CrLf
        + QStringLiteral("group by") + CrLf + QStringLiteral("       ymd") + CrLf;
}

QString PeriodEdgeSql(bool last)
{
    // One seek into the index each: the days before the first and after the last run need no count.
    return QStringLiteral("select ") + (last ? QStringLiteral("max") : QStringLiteral("min"))
        + QStringLiteral("(ymd) as ymd") + CrLf + QStringLiteral("from   t_learn") + CrLf
        + QStringLiteral("where  ymd between ?1 and ?2") + CrLf;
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
    rows = QStringList { QString() };
    const auto fail = [](const QString& errorText) {
        if (!errorText.isEmpty())
            MessageAndEnd(errorText);
    };
    // The listed days that can hold runs: from the first run's day to the last one's. A stored day
    // text that is no date narrows nothing.
    QDate from = ParseYmd(firstDay);
    QDate to = ParseYmd(lastDay);
    for (const bool last : { false, true }) {
        QString edge;
        fail(SQLite3QueryBound(
            PeriodEdgeSql(last), { firstDay, lastDay }, [&edge](const SqlRow& row) { edge = row.text(0); }));
        if (edge.isEmpty())
            return;
        const QDate day = ParseYmd(edge);
        if (day.isValid() && !last && day > from)
            from = day;
        if (day.isValid() && last && day < to)
            to = day;
    }

    // The newest days are counted one by one, a few at a time, for as long as they hold many runs
    // on average; the older rest, once they do not, in one grouping pass. A statement for a day
    // costs about as much as grouping two hundred runs.
    constexpr qint64 Batch = 32;
    constexpr qint64 RunsWorthADay = 200;
    QStringList grouped;
    QStringList newestFirst;
    const auto line = [](const QString& ymd, qint64 runs) { return ymd + u'\t' + QString::number(runs); };
    qint64 runs = 0;
    qint64 daysCounted = 0;
    QDate day = to;
    while (day.isValid() && day >= from) {
        if (daysCounted >= Batch && runs < RunsWorthADay * daysCounted) {
            // A stored day text that is no date may come with these; no listed day matches it.
            fail(SQLite3QueryBound(DayCountsSql(), { YmdText(from), YmdText(day) },
                [&](const SqlRow& row) { grouped.append(line(row.text(0), row.integer(1))); }));
            break;
        }
        QList<QVariantList> days;
        for (qint64 k = 0; k < Batch && day >= from; ++k, day = day.addDays(-1))
            days.append({ YmdText(day) });
        fail(SQLite3QueryBoundEach(DayCountSql(), days, [&](qsizetype set, const SqlRow& row) {
            if (row.integer(0) > 0)
                newestFirst.append(line(days.at(set).first().toString(), row.integer(0)));
            runs += row.integer(0);
        }));
        daysCounted += days.size();
    }
    if (grouped.isEmpty() && newestFirst.isEmpty())
        return;
    // Query result rows in ymd order: the grouped (oldest) days, then those counted one by one.
    rows = QStringList { QStringLiteral("ymd\tcnt") } + grouped;
    std::reverse(newestFirst.begin(), newestFirst.end());
    rows += newestFirst;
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
