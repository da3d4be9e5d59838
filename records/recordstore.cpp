#include "recordstore.h"

#include "keytable.h"
#include "messages.h"
#include "modfunc.h"
#include "sqliteaccess.h"

#include <QLocale>

namespace keyflow {

namespace {

    const QString CrLf = QStringLiteral("\r\n");

    // The decimal text of a whole number, the only form the best time may take inside a statement.
    bool IsWholeNumberText(const QString& text)
    {
        return IsDigitsOnly(text.startsWith(u'-') ? text.mid(1) : text);
    }

    void RunQuery(const QString& sql, QStringList& rows)
    {
        QString errorText;
        if (!SQLite3Query(sql, rows, errorText))
            MessageAndEnd(errorText);
    }

    // The aggregates always give one row; the guard keeps a missing one from being read.
    QString SingleValue(const QString& sql, const QString& column, const QString& emptyAnswer)
    {
        QStringList rows;
        RunQuery(sql, rows);
        if (rows.size() <= 1)
            return emptyAnswer;
        return GetResultValue(rows, 1, column);
    }

} // namespace

QString AddPracticeRecordSql(const QDateTime& moment, const QString& target, qint32 seconds)
{
    // Fixed formats, never the user's locale: the texts must sort in time order.
    const QDateTime local = moment.toLocalTime();
    const QLocale c = QLocale::c();
    const QString date = c.toString(local, u"yyyy/MM/dd");
    const QString time = c.toString(local, u"HH:mm:ss");
    return QStringLiteral("insert into t_learn values(") + CrLf + QStringLiteral("   '") + date + u'\'' + CrLf
        + QStringLiteral("  ,'") + time + u'\'' + CrLf + QStringLiteral("  ,'") + target + u'\'' + CrLf
        + QStringLiteral("  ,") + QString::number(seconds) + CrLf + u')';
}

QString DayRecordsSql(const QString& day)
{
    return QStringLiteral("select ymd") + CrLf + QStringLiteral("      ,hns") + CrLf + QStringLiteral("      ,target")
        + CrLf + QStringLiteral("      ,sec") + CrLf + QStringLiteral("from   t_learn") + CrLf
        + QStringLiteral("where  ymd = '") + day + u'\'' + CrLf + QStringLiteral("order by") + CrLf
        + QStringLiteral("       hns") + CrLf;
}

QString FirstRecordDateSql()
{
    return QStringLiteral("select min(ymd) as min_ymd") + CrLf + QStringLiteral("from   t_learn") + CrLf;
}

QString CountTargetRecordsSql(const QString& target)
{
    return QStringLiteral("select count(ymd) as cnt") + CrLf + QStringLiteral("from   t_learn") + CrLf
        + QStringLiteral("where  target = '") + target + u'\'' + CrLf;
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

void AddPracticeRecord(const QDateTime& moment, const QString& target, qint32 seconds)
{
    QString errorText;
    SQLite3NonQuery(AddPracticeRecordSql(moment, target, seconds), errorText);
    if (!errorText.isEmpty())
        MessageAndEnd(errorText);
}

QString StorePracticeRun(const PracticeRun& run)
{
    QString errorText;
    // Immediate: the write lock is taken before the first row, so no other writer can come between.
    SQLite3NonQuery(QStringLiteral("begin immediate"), errorText);
    if (!errorText.isEmpty())
        return errorText;
    SQLite3NonQuery(AddPracticeRecordSql(run.moment, run.target, run.seconds), errorText);
    if (errorText.isEmpty() && !run.letters.isEmpty())
        errorText = SQLite3NonQueryBound(KeyInsertSql(), KeyRows(run));
    if (errorText.isEmpty())
        SQLite3NonQuery(QStringLiteral("commit"), errorText);
    if (!errorText.isEmpty()) {
        QString ignored;
        SQLite3NonQuery(QStringLiteral("rollback"), ignored);
    }
    return errorText;
}

QString GetResultValue(const QStringList& rows, int row, const QString& column)
{
    const QString header = rows.isEmpty() ? QString() : rows.first();
    const QStringList names = header.isEmpty() ? QStringList() : header.split(u'\t');
    const qsizetype position = names.indexOf(column);
    if (position < 0) {
        MessageAndEnd(QStringLiteral("Error!") + CrLf + QStringLiteral("  Cannot find col[") + column + u']' + CrLf
            + QStringLiteral("  cols=[") + header + u']');
    }
    // A row outside the rows, or one shorter than the names, has no value there.
    if (row < 1 || row >= rows.size() || rows.at(row).isEmpty())
        return QString();
    const QStringList fields = rows.at(row).split(u'\t');
    return position < fields.size() ? fields.at(position) : QString();
}

void GetDayRecords(const QString& day, QStringList& rows)
{
    RunQuery(DayRecordsSql(day), rows);
}

QString GetFirstRecordDate()
{
    return SingleValue(FirstRecordDateSql(), QStringLiteral("min_ymd"), QString());
}

QString CountTargetRecords(const QString& target)
{
    return SingleValue(CountTargetRecordsSql(target), QStringLiteral("cnt"), QStringLiteral("0"));
}

QString GetBestAZSeconds()
{
    return SingleValue(BestAZSecondsSql(), QStringLiteral("min_sec"), QString());
}

QString GetBestAZDate(const QString& bestSeconds)
{
    // The best time comes from the database; anything but a whole number stays out of the statement.
    if (!IsWholeNumberText(bestSeconds))
        return QString();
    return SingleValue(BestAZDateSql(bestSeconds), QStringLiteral("min_ymd"), QString());
}

} // namespace keyflow
