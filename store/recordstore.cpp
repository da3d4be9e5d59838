#include "recordstore.h"

#include "daytext.h"
#include "keytable.h"
#include "messages.h"
#include "sqliteaccess.h"
#include "sqlitebound.h"
#include "text.h"

namespace keyflow {

namespace {

    // The decimal text of a whole number, the only form the best time may take inside a statement.
    bool IsWholeNumberText(const QString& text)
    {
        return IsDigitsOnly(text.startsWith(u'-') ? text.mid(1) : text);
    }

    // SQLite's own words, as the line that follows an error text.
    QString SqliteLine(const QString& message)
    {
        return message.isEmpty() ? QString() : QStringLiteral("SQLite: ") + message + CrLf;
    }

    void RunQuery(const QString& sql, QStringList& rows)
    {
        QString errorText;
        if (!SQLite3Query(sql, rows, errorText))
            MessageAndEnd(errorText + SqliteLine(SQLite3LastErrorMessage()));
    }

    // The statements of one finished run's row; its letters follow as bound inserts. They all run
    // inside the one transaction of StoreInOneTransaction, so a run is stored whole or not at all.
    QStringList PracticeRunStatements(const PracticeRun& run)
    {
        return { AddPracticeRecordSql(run.moment, run.target, run.seconds) };
    }

    QString FailureText(const SqliteOutcome& outcome)
    {
        if (outcome.fault == SqliteFault::Locked)
            return outcome.errorText;
        return outcome.errorText + SqliteLine(outcome.message);
    }

    bool IsStored(const PracticeRun& run, SqliteOutcome& outcome)
    {
        QStringList rows;
        outcome = SQLite3Run(StoredRunCountSql(run), &rows);
        return outcome.ok() && rows.size() > 1 && rows.at(1) != u"0";
    }

    // One try: begin, the statements of every run, commit. Any failure rolls the whole
    // transaction back, so a later try starts from the same database.
    SqliteOutcome StoreInOneTransaction(const QList<PracticeRun>& runs, bool skipStored)
    {
        SqliteOutcome outcome = SQLite3Run(QStringLiteral("begin immediate"));
        if (!outcome.ok())
            return outcome;
        const auto rollBack = [](const SqliteOutcome& failed) {
            // A failed commit may have ended the transaction already; then there is nothing to undo.
            SQLite3Run(QStringLiteral("rollback"));
            return failed;
        };
        for (const PracticeRun& run : runs) {
            if (skipStored) {
                if (IsStored(run, outcome))
                    continue;
                if (!outcome.ok())
                    return rollBack(outcome);
            }
            for (const QString& sql : PracticeRunStatements(run)) {
                outcome = SQLite3Run(sql);
                if (!outcome.ok())
                    return rollBack(outcome);
            }
            if (!run.letters.isEmpty()) {
                outcome = SQLite3RunBound(KeyInsertSql(), KeyRows(run));
                if (!outcome.ok())
                    return rollBack(outcome);
            }
        }
        outcome = SQLite3Run(QStringLiteral("commit"));
        if (!outcome.ok())
            return rollBack(outcome);
        return outcome;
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
    const QString date = YmdText(moment);
    const QString time = HnsText(moment);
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

QString StoredRunCountSql(const PracticeRun& run)
{
    const QString date = YmdText(run.moment);
    const QString time = HnsText(run.moment);
    return QStringLiteral("select count(*) as n") + CrLf + QStringLiteral("from   t_learn") + CrLf
        + QStringLiteral("where  ymd = '") + date + u'\'' + CrLf + QStringLiteral("  and  hns = '") + time + u'\''
        + CrLf + QStringLiteral("  and  target = '") + run.target + u'\'' + CrLf + QStringLiteral("  and  sec = ")
        + QString::number(run.seconds) + CrLf;
}

QString PracticeColumnsSql()
{
    return QStringLiteral("select name from pragma_table_info('t_learn') order by cid");
}

QStringList PracticeColumns()
{
    return { QStringLiteral("ymd"), QStringLiteral("hns"), QStringLiteral("target"), QStringLiteral("sec") };
}

QString NewestRunSql()
{
    return QStringLiteral("select ymd, hns, target, sec from t_learn order by rowid desc limit 1");
}

QString StorePracticeRuns(const QList<PracticeRun>& runs, bool skipStored)
{
    // A lock is waited out for the whole transaction, so that every try starts from the same database.
    const SqliteOutcome outcome = RetryWhileLocked([&] { return StoreInOneTransaction(runs, skipStored); });
    return outcome.ok() ? QString() : FailureText(outcome);
}

QString StorePracticeRun(const PracticeRun& run)
{
    return StorePracticeRuns({ run }, false);
}

void AddPracticeRecord(const QDateTime& moment, const QString& target, qint32 seconds)
{
    // One statement, so it also runs inside a transaction of the caller's.
    QString errorText;
    SQLite3NonQuery(AddPracticeRecordSql(moment, target, seconds), errorText);
    if (!errorText.isEmpty())
        MessageAndEnd(errorText);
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
