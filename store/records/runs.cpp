// Storing and deleting alphabet runs with their letters, identities and day summaries.
#include "runs.h"

#include "daysummary.h"
#include "daytext.h"
#include "lockretry.h"
#include "sqliteaccess.h"
#include "sqlitebound.h"
#include "text.h"
#include "totals.h"
#include "wordruns.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

namespace keyflow {

namespace {

    // One try: the transaction, the statements of every run, the commit. A failure rolls all of it
    // back, so that a later try starts from the same database.
    Outcome StoreInOneTransaction(const PendingRuns& pending)
    {
        SqlTransaction transaction;
        if (!transaction.began().ok())
            return transaction.began();
        for (const WordRun& run : pending.wordRuns) {
            bool stored = false;
            Outcome outcome = IsRunStored(run.id, stored);
            if (outcome.ok() && !stored)
                outcome = AddWordRun(run);
            if (!outcome.ok())
                return outcome;
        }
        for (const PracticeRun& run : pending.runs) {
            bool stored = false;
            Outcome outcome = IsRunStored(run.id, stored);
            if (outcome.ok() && !stored)
                outcome = AddPracticeRun(run);
            if (!outcome.ok())
                return outcome;
        }
        return transaction.commit();
    }

} // namespace

Outcome AddPracticeRun(const PracticeRun& run)
{
    Outcome outcome = SQLite3Run(AddPracticeRecordSql(run.moment, run.target, run.seconds));
    if (!outcome.ok())
        return outcome;
    const qint64 rowId = SQLite3LastInsertRowId();
    outcome = SQLite3RunBound(QStringLiteral("insert into t_run(uid, learn) values(?1, ?2)"), { { run.id, rowId } });
    if (!outcome.ok())
        return outcome;
    QList<QVariantList> letters;
    for (qsizetype pos = 0; pos < run.letters.size(); ++pos) {
        const LetterStroke& stroke = run.letters.at(pos);
        letters.append({ rowId, qint64(pos), QString(QLatin1Char(stroke.letter)), qint64(stroke.misses),
            stroke.ms < 0 ? QVariant() : QVariant(qint64(stroke.ms)) });
    }
    if (!letters.isEmpty()) {
        outcome = SQLite3RunBound(
            QStringLiteral("insert into t_key(run, pos, letter, misses, ms) values(?1, ?2, ?3, ?4, ?5)"), letters);
        if (!outcome.ok())
            return outcome;
    }
    outcome = AddToDaySummaries(run);
    return outcome.ok() ? AddRunToTotals(run) : outcome;
}

QString NewRunId()
{
    // A UUID of version 7: the milliseconds since 1970 lead, so that identities made one after the
    // other sort in that order and each new one goes to the end of the identities' index, the page
    // the last store wrote, instead of a random page of it. The other 74 bits are random.
    const auto ms = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    QRandomGenerator& random = *QRandomGenerator::system();
    const quint64 low = random.generate64();
    const auto randA = static_cast<quint16>(random.generate() & 0x0fff);
    const QUuid id(static_cast<uint>(ms >> 16), static_cast<ushort>(ms & 0xffff), static_cast<ushort>(0x7000 | randA),
        static_cast<uchar>(0x80 | ((low >> 56) & 0x3f)), static_cast<uchar>(low >> 48), static_cast<uchar>(low >> 40),
        static_cast<uchar>(low >> 32), static_cast<uchar>(low >> 24), static_cast<uchar>(low >> 16),
        static_cast<uchar>(low >> 8), static_cast<uchar>(low));
    return id.toString(QUuid::WithoutBraces);
}

QString AddPracticeRecordSql(const QDateTime& moment, const QString& target, qint32 seconds)
{
    const QString date = YmdText(moment);
    const QString time = HnsText(moment);
    return QStringLiteral("insert into t_learn values(") + CrLf + QStringLiteral("   '") + date + u'\'' + CrLf
        + QStringLiteral("  ,'") + time + u'\'' + CrLf + QStringLiteral("  ,'") + target + u'\'' + CrLf
        + QStringLiteral("  ,") + QString::number(seconds) + CrLf + u')';
}

Outcome StoreRuns(const PendingRuns& runs)
{
    // A lock is waited out for the whole transaction, so that every try starts from the same database.
    return RetryWhileLocked([&] { return StoreInOneTransaction(runs); });
}

Outcome StorePracticeRuns(const QList<PracticeRun>& runs)
{
    return StoreRuns(PendingRuns { runs, {} });
}

Outcome IsRunStored(const QString& id, bool& stored)
{
    stored = false;
    return SQLite3QueryBound(
        QStringLiteral("select 1 from t_run where uid = ?1"), { id }, [&stored](const SqlRow&) { stored = true; });
}

Outcome DeletePracticeRun(qint64 rowId)
{
    return RetryWhileLocked([rowId] {
        SqlTransaction transaction;
        if (!transaction.began().ok())
            return transaction.began();
        QString ymd;
        QString target;
        Outcome outcome = SQLite3QueryBound(
            QStringLiteral("select ymd, target from t_learn where rowid = ?1"), { rowId }, [&](const SqlRow& row) {
                ymd = row.text(0);
                target = row.text(1);
            });
        if (!outcome.ok())
            return outcome;
        if (ymd.isEmpty())
            return Outcome::failure(Fault::Other, QStringLiteral("この記録はもうありません。"));
        // The letters leave the day's summary and the totals while they can still be read.
        outcome = TakeLettersFromDay(rowId, ymd);
        if (outcome.ok())
            outcome = TakeRunFromTotals(rowId, target);
        for (const char* sql : { "delete from t_key where run = ?1", "delete from t_run where learn = ?1",
                 "delete from t_learn where rowid = ?1" }) {
            if (!outcome.ok())
                return outcome;
            outcome = SQLite3RunBound(QString::fromLatin1(sql), { { rowId } });
        }
        if (outcome.ok())
            outcome = TakeRunFromDay(ymd, target);
        if (!outcome.ok())
            return outcome;
        return transaction.commit();
    });
}

} // namespace keyflow
