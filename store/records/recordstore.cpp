// The records window's questions of the whole history, and the lookup of a column in result rows.
#include "recordstore.h"

#include "sqliteaccess.h"
#include "text.h"
#include "totals.h"

namespace keyflow {

namespace {

    // The decimal text of a whole number, the only form the best time may take inside a statement.
    bool IsWholeNumberText(const QString& text)
    {
        return IsDigitsOnly(text.startsWith(u'-') ? text.mid(1) : text);
    }

    // The aggregates always give one row; the guard keeps a missing one from being read.
    Outcome SingleValue(const QString& sql, const QString& column, const QString& emptyAnswer, QString& answer)
    {
        answer = emptyAnswer;
        QStringList rows;
        Outcome outcome = SQLite3Query(sql, rows);
        if (!outcome.ok() || rows.size() <= 1)
            return outcome;
        return GetResultValue(rows, 1, column, answer);
    }

} // namespace

QString FirstRecordDateSql()
{
    return QStringLiteral("select min(ymd) as min_ymd") + CrLf + QStringLiteral("from   t_learn") + CrLf;
}

QString BestAZSecondsSql()
{
    return QStringLiteral("select min(sec) as min_sec") + CrLf + QStringLiteral("from   t_learn") + CrLf
        + QStringLiteral("where  target = 'A-Z'") + CrLf;
}

QString BestAZDateSql(const QString& bestSeconds)
{
    return QStringLiteral("select min(ymd) as min_ymd") + CrLf + QStringLiteral("from   t_learn") + CrLf
        + QStringLiteral("where  target = 'A-Z'") + CrLf + QStringLiteral("  and  sec = ") + bestSeconds + CrLf;
}

Outcome GetResultValue(const QStringList& rows, int row, const QString& column, QString& value)
{
    value.clear();
    const QString header = rows.isEmpty() ? QString() : rows.first();
    const QStringList names = header.isEmpty() ? QStringList() : header.split(u'\t');
    const qsizetype position = names.indexOf(column);
    if (position < 0) {
        return Outcome::failure(Fault::Other,
            QStringLiteral("Error!") + CrLf + QStringLiteral("  Cannot find col[") + column + u']' + CrLf
                + QStringLiteral("  cols=[") + header + u']');
    }
    // A row outside the rows, or one shorter than the names, has no value there.
    if (row < 1 || row >= rows.size() || rows.at(row).isEmpty())
        return {};
    const QStringList fields = rows.at(row).split(u'\t');
    if (position < fields.size())
        value = fields.at(position);
    return {};
}

Outcome GetFirstRecordDate(QString& firstYmd)
{
    return SingleValue(FirstRecordDateSql(), QStringLiteral("min_ymd"), QString(), firstYmd);
}

Outcome CountTargetRecords(const QString& target, QString& count)
{
    // The count of t_learn's rows of the drill, kept as runs are stored and deleted: counting them
    // walked a third of the history's index.
    qint64 runs = 0;
    Outcome outcome = TotalRuns(target, runs);
    count = QString::number(runs);
    return outcome;
}

Outcome GetBestAZSeconds(QString& bestSeconds)
{
    return SingleValue(BestAZSecondsSql(), QStringLiteral("min_sec"), QString(), bestSeconds);
}

Outcome GetBestAZDate(const QString& bestSeconds, QString& bestYmd)
{
    bestYmd.clear();
    // The best time comes from the database; anything but a whole number stays out of the statement.
    if (!IsWholeNumberText(bestSeconds))
        return {};
    return SingleValue(BestAZDateSql(bestSeconds), QStringLiteral("min_ymd"), QString(), bestYmd);
}

} // namespace keyflow
