// The day summaries of runs and letters, written with every stored or deleted run, and the day counts.
#include "daysummary.h"

#include "daytext.h"
#include "lockretry.h"
#include "sqliteaccess.h"
#include "sqlitebound.h"
#include "sqlitefiles.h"
#include "totals.h"

#include <tuple>

namespace keyflow {

// Keeps the per-day tables t_day_run and t_day_key in step with t_learn and t_key. A stored run is
// added by upserts; a deleted one is taken out in two halves, its letters while its t_key rows
// still exist and the run itself once its t_learn row is gone. MendDaySummaries compares sums with
// row counts and, where they differ, rebuilds everything from the history. The adding, taking and
// rebuilding functions open no transaction, so the caller must hold one around them and the change
// to the run.
QString SummedRunsWhere()
{
    // The glob tests digits and slashes, not the calendar: 2024/19/39 passes, 2024/1/5 does not.
    // The typeof test keeps out a sec stored as text, real or null. The rebuild and the agreement
    // count share this condition; if they differed, a fresh rebuild could still be found to
    // disagree.
    return QStringLiteral("ymd glob '[0-9][0-9][0-9][0-9]/[01][0-9]/[0-3][0-9]'\n"
                          "  and target in ('A-P', 'Q-Z', 'A-Z') and typeof(sec) = 'integer'");
}

QStringList DaySummaryBuildSql()
{
    // The deletes come first because the inserts have no conflict clause. Times are clamped before
    // the minimum is taken, so a sec of -5 counts as 0 and 3000000000 as 2147483647. count(k.ms)
    // skips nulls, so timed counts just the letters that have a time, and coalesce gives 0 where
    // none has.
    return {
        QStringLiteral("delete from t_day_run"),
        QStringLiteral("delete from t_day_key"),
        QStringLiteral("insert into t_day_run(ymd, target, runs, best)\n"
                       "select ymd, target, count(*), min(min(max(sec, 0), 2147483647)) from t_learn\n"
                       "where %1\n"
                       "group by ymd, target")
            .arg(SummedRunsWhere()),
        QStringLiteral("insert into t_day_key(ymd, letter, typed, misses, ms_total, timed)\n"
                       "select l.ymd, k.letter, count(*), sum(k.misses), coalesce(sum(k.ms), 0), count(k.ms)\n"
                       "from t_key k join t_learn l on l.rowid = k.run\n"
                       "where l.ymd glob '[0-9][0-9][0-9][0-9]/[01][0-9]/[0-3][0-9]'\n"
                       "group by l.ymd, k.letter"),
    };
}

Outcome AddToDaySummaries(const PracticeRun& run)
{
    const QString ymd = YmdText(run.moment);
    // The first run of a drill on a day inserts its row; later ones take the conflict branch,
    // where excluded holds the values just offered. Runs of 42 and then 38 seconds leave runs 2
    // and best 38.
    Outcome outcome
        = SQLite3RunBound(QStringLiteral("insert into t_day_run(ymd, target, runs, best) values(?1, ?2, 1, ?3)\n"
                                         "on conflict(ymd, target) do update\n"
                                         "set runs = runs + 1, best = min(best, excluded.best)"),
            { { ymd, run.target, qint64(run.seconds) } });
    if (!outcome.ok() || run.letters.isEmpty())
        return outcome;
    QList<QVariantList> letters;
    // One row is bound per stroke, so a letter typed twice in a run reaches the conflict branch. A
    // negative ms means no time was taken: strokes of A with -1 and 180 add typed 2, ms_total 180
    // and timed 1, so an average over timed is not pulled down.
    for (const LetterStroke& stroke : run.letters) {
        letters.append({ ymd, QString(QLatin1Char(stroke.letter)), qint64(stroke.misses),
            qint64(stroke.ms < 0 ? 0 : stroke.ms), qint64(stroke.ms < 0 ? 0 : 1) });
    }
    return SQLite3RunBound(
        QStringLiteral(
            "insert into t_day_key(ymd, letter, typed, misses, ms_total, timed) values(?1, ?2, 1, ?3, ?4, ?5)\n"
            "on conflict(ymd, letter) do update\n"
            "set typed = typed + 1, misses = misses + excluded.misses,\n"
            "    ms_total = ms_total + excluded.ms_total, timed = timed + excluded.timed"),
        letters);
}

Outcome TakeLettersFromDay(qint64 rowId, const QString& ymd)
{
    // The amounts to subtract are summed from the run's own t_key rows. Once those are deleted the
    // subquery is empty and the update changes nothing, leaving the day's counts too high.
    Outcome outcome = SQLite3RunBound(
        QStringLiteral("update t_day_key\n"
                       "set typed = t_day_key.typed - k.n, misses = t_day_key.misses - k.misses,\n"
                       "    ms_total = t_day_key.ms_total - k.ms_total, timed = t_day_key.timed - k.timed\n"
                       "from (select letter, count(*) as n, sum(misses) as misses,\n"
                       "             coalesce(sum(ms), 0) as ms_total, count(ms) as timed\n"
                       "      from t_key where run = ?1 group by letter) as k\n"
                       "where t_day_key.ymd = ?2 and t_day_key.letter = k.letter"),
        { { rowId, ymd } });
    if (!outcome.ok())
        return outcome;
    // A letter whose count has reached zero loses its row, just as a rebuild would give it none.
    return SQLite3RunBound(QStringLiteral("delete from t_day_key where ymd = ?1 and typed <= 0"), { { ymd } });
}

Outcome TakeRunFromDay(const QString& ymd, const QString& target)
{
    // A minimum cannot be undone by subtraction, so best is read again from t_learn: with 38 and
    // 42 stored, deleting the 38 gives 42. This needs the run's row to be gone already. When no
    // run is left, min yields null and coalesce keeps the old best until the row is deleted below.
    Outcome outcome = SQLite3RunBound(
        QStringLiteral("update t_day_run\n"
                       "set runs = runs - 1,\n"
                       "    best = coalesce((select min(sec) from t_learn where ymd = ?1 and target = ?2), best)\n"
                       "where ymd = ?1 and target = ?2"),
        { { ymd, target } });
    if (!outcome.ok())
        return outcome;
    return SQLite3RunBound(
        QStringLiteral("delete from t_day_run where ymd = ?1 and target = ?2 and runs <= 0"), { { ymd, target } });
}

Outcome RebuildDaySummaries()
{
    // Stops at the first failing statement, when the summaries may already be emptied; the caller
    // has to roll back then.
    for (const QString& sql : DaySummaryBuildSql() + TotalsBuildSql()) {
        Outcome outcome = SQLite3Run(sql);
        if (!outcome.ok())
            return outcome;
    }
    return {};
}

namespace {

    // One row: whether the summaries hold as many runs and letters as the tables, and the totals what
    // the tables and summaries hold.
    QString AgreementSql()
    {
        // The sum over an empty summary table is null, and null equals nothing; coalesce makes it
        // 0, so an empty history agrees with empty summaries.
        return QStringLiteral(
            "select (select count(*) from t_learn where %1) = (select coalesce(sum(runs), 0) from t_day_run)\n"
            "   and (select count(*) from t_key) = (select coalesce(sum(typed), 0) from t_day_key)\n"
            "   and %2")
            .arg(SummedRunsWhere(), TotalsAgreeSql());
    }

} // namespace

Outcome DaySummariesAgree(bool& agree)
{
    agree = false;
    return SQLite3QueryBound(AgreementSql(), {}, [&agree](const SqlRow& row) { agree = row.integer(0) == 1; });
}

Outcome DaySummariesAgreeIn(const QString& file, bool& agree)
{
    agree = false;
    return SQLite3FileQuery(file, AgreementSql(), {}, [&agree](const SqlRow& row) { agree = row.integer(0) == 1; });
}

Outcome MendDaySummaries(bool& rebuilt)
{
    rebuilt = false;
    bool agree = true;
    // Counting that cannot be done now (a lock, a damaged page) is left to the next start.
    if (!RetryWhileLocked([&agree] { return DaySummariesAgree(agree); }).ok() || agree)
        return {};
    // The transaction is made inside the lambda, so each retry begins a fresh one, and a failed
    // rebuild leaves without a commit.
    Outcome outcome = RetryWhileLocked([] {
        SqlTransaction transaction;
        if (!transaction.began().ok())
            return transaction.began();
        const Outcome made = RebuildDaySummaries();
        return made.ok() ? transaction.commit() : made;
    });
    rebuilt = outcome.ok();
    // The count and the rebuild read the whole history through the connection's page cache, which
    // the learner's next questions hardly need: its memory goes back now, or with the next pages
    // SQLite frees, should the pragma fail.
    std::ignore = SQLite3Run(QStringLiteral("pragma shrink_memory"));
    return outcome;
}

Outcome GetDayCounts(const QDate& from, const QDate& to, std::vector<DayCount>& days)
{
    days.clear();
    // Text in year/month/day form with fixed widths sorts as the dates do, so between works on it,
    // both ends included. The sum joins a day's drills into one count.
    return SQLite3QueryBound(QStringLiteral("select ymd, sum(runs) from t_day_run\n"
                                            "where ymd between ?1 and ?2\n"
                                            "group by ymd order by ymd"),
        { YmdText(from), YmdText(to) }, [&days](const SqlRow& row) {
            // A stored text of another form belongs to no listed day.
            const QDate day = ParseYmd(row.text(0));
            if (day.isValid())
                days.push_back({ day, row.integer(1) });
        });
}

} // namespace keyflow
