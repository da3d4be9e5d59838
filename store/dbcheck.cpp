#include "dbcheck.h"

#include "recordstore.h"
#include "sqliteaccess.h"
#include "text.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>

#include <cstdio>

namespace keyflow {

namespace {

    QString CauseText(SqliteFault fault)
    {
        switch (fault) {
        case SqliteFault::ReadOnly:
            return QStringLiteral("記録のファイルは読み取り専用です。練習の記録を保存できません。");
        case SqliteFault::NotADatabase:
            return QStringLiteral("このファイルは練習の記録のデータベースではありません。");
        case SqliteFault::Damaged:
            return QStringLiteral("記録のファイルが壊れています。練習の記録を読み書きできません。");
        case SqliteFault::DiskFull:
            return QStringLiteral("ディスクの空きが足りません。練習の記録を保存できません。");
        default:
            return QStringLiteral("記録のファイルを使えません。練習の記録を保存できません。");
        }
    }

    QString Message(SqliteFault fault, const QString& sqliteMessage = QString())
    {
        QString text = CauseText(fault) + CrLf + CrLf + QStringLiteral("　") + QDir::cleanPath(PracticeDbPath());
        if (!sqliteMessage.isEmpty())
            text += CrLf + CrLf + QStringLiteral("SQLite: ") + sqliteMessage;
        return text;
    }

    // Another process's lock is waited out for a while, as a write during a drill would.
    SqliteOutcome RunWaitingOutLocks(const QString& sql, QStringList* rows = nullptr)
    {
        return RetryWhileLocked([&] { return SQLite3Run(sql, rows); });
    }

    // A reading failure that is not the file's kind says it is damaged.
    SqliteFault ReadingFault(SqliteFault fault)
    {
        return fault == SqliteFault::Other ? SqliteFault::Damaged : fault;
    }

    void SayLocked()
    {
        std::fputs("Keyflow: the practice database is locked by another program; its check is left to the first run\n",
            stderr);
    }

} // namespace

QString CheckPracticeDb()
{
    // The shape: reading the schema also finds a file that is no database or whose first pages are
    // damaged. An empty file is an empty database, without the table.
    QStringList rows;
    SqliteOutcome outcome = RunWaitingOutLocks(PracticeColumnsSql(), &rows);
    if (outcome.fault == SqliteFault::Locked) {
        SayLocked();
        return QString();
    }
    if (!outcome.ok())
        return Message(ReadingFault(outcome.fault), outcome.message);
    if (rows.mid(1) != PracticeColumns())
        return Message(SqliteFault::NotADatabase);

    // Reading: the newest run, through the table's pages.
    outcome = RunWaitingOutLocks(NewestRunSql(), &rows);
    if (outcome.fault == SqliteFault::Locked) {
        SayLocked();
        return QString();
    }
    if (!outcome.ok())
        return Message(ReadingFault(outcome.fault), outcome.message);

    if (PracticeDbIsReadOnly())
        return Message(SqliteFault::ReadOnly);

    // Writing: a run as a drill writes it, in a transaction that is always rolled back. The
    // journal needs room and a writable folder, as a real run does.
    outcome = RunWaitingOutLocks(QStringLiteral("begin immediate"));
    if (outcome.fault == SqliteFault::Locked) {
        SayLocked();
        return QString();
    }
    if (!outcome.ok())
        return Message(outcome.fault, outcome.message);
    const QDateTime probe(QDate(2000, 1, 1), QTime(0, 0, 0));
    const SqliteOutcome written = SQLite3Run(AddPracticeRecordSql(probe, QStringLiteral("A-Z"), 0));
    SQLite3Run(QStringLiteral("rollback"));
    if (written.ok())
        return QString();
    // A table that refuses a run the program writes is not the program's table.
    const SqliteFault fault = written.fault == SqliteFault::Other ? SqliteFault::NotADatabase : written.fault;
    if (fault == SqliteFault::Locked) {
        SayLocked();
        return QString();
    }
    return Message(fault, written.message);
}

} // namespace keyflow
