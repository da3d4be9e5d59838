// The whole history's totals of runs, letters and kana, written with every stored or deleted run.
#include "totals.h"

#include "sqlitebound.h"

namespace keyflow {

namespace {

    // What each table's totals must be: the runs as t_learn counts them, the letters and the kana as
    // their day summaries sum them.
    QString CountedRuns()
    {
        // Column order matters in these three queries: the inserts of TotalsBuildSql and the
        // except comparisons of TotalsAgreeSql both match columns by position. A target without a
        // dated run gives no row here, rather than a row of 0.
        return QStringLiteral("select target, count(ymd) from t_learn\n"
                              "where ymd is not null and target in ('A-P', 'Q-Z', 'A-Z') group by target");
    }
    QString SummedLetters()
    {
        return QStringLiteral("select letter, sum(typed), sum(misses) from t_day_key group by letter");
    }
    QString SummedKana()
    {
        return QStringLiteral("select input, kana, sum(typed), sum(misses) from t_day_kana group by input, kana");
    }

    // Both row sets hold the same rows.
    QString Same(const QString& left, const QString& right)
    {
        // Except is one-sided, so it is asked both ways: with left {(A-Z, 3)} and right {(A-Z, 3),
        // (Q-Z, 1)}, left except right is empty and only right except left shows the difference.
        return QStringLiteral("(not exists (%1 except %2) and not exists (%2 except %1))").arg(left, right);
    }

} // namespace

QStringList TotalsBuildSql()
{
    // The deletes must come first: the inserts have no conflict clause, so a row left from before
    // would collide with the new one for the same key.
    return {
        QStringLiteral("delete from t_total_run"),
        QStringLiteral("delete from t_total_key"),
        QStringLiteral("delete from t_total_kana"),
        QStringLiteral("insert into t_total_run(target, runs) ") + CountedRuns(),
        QStringLiteral("insert into t_total_key(letter, typed, misses) ") + SummedLetters(),
        QStringLiteral("insert into t_total_kana(input, kana, typed, misses) ") + SummedKana(),
    };
}

QString TotalsAgreeSql()
{
    // Rows left at nothing by deleted runs are no disagreement.
    return Same(CountedRuns(), QStringLiteral("select target, runs from t_total_run where runs > 0")) + u'\n'
        + QStringLiteral("and ")
        + Same(SummedLetters(), QStringLiteral("select letter, typed, misses from t_total_key where typed > 0")) + u'\n'
        + QStringLiteral("and ")
        + Same(SummedKana(), QStringLiteral("select input, kana, typed, misses from t_total_kana where typed > 0"));
}

// Two statements without a transaction of their own: if the letters fail, the run is already
// counted, so the caller has to roll back.
Outcome AddRunToTotals(const PracticeRun& run)
{
    Outcome outcome = SQLite3RunBound(QStringLiteral("insert into t_total_run(target, runs) values(?1, 1)\n"
                                                     "on conflict(target) do update set runs = runs + 1"),
        { { run.target } });
    // A run without letters still counts as a run.
    if (!outcome.ok() || run.letters.isEmpty())
        return outcome;
    QList<QVariantList> letters;
    for (const LetterStroke& stroke : run.letters)
        letters.append({ QString(QLatin1Char(stroke.letter)), qint64(stroke.misses) });
    // Each stroke is one bound row, so a letter struck twice in a run adds twice. A stroke with 2
    // misses takes a total of 40 typed and 3 misses to 41 and 5.
    return SQLite3RunBound(QStringLiteral("insert into t_total_key(letter, typed, misses) values(?1, 1, ?2)\n"
                                          "on conflict(letter) do update\n"
                                          "set typed = typed + 1, misses = misses + excluded.misses"),
        letters);
}

// Call this while the run's rows in both t_key and t_learn still exist, as the letter update reads
// them. Two strokes of a letter with 1 and 0 misses group to n = 2 and misses = 1, taking 40 and 3
// to 38 and 2. A run whose ymd lacks the day form lowers the run count but leaves the letters
// alone.
Outcome TakeRunFromTotals(qint64 rowId, const QString& target)
{
    // The runs > 0 condition keeps the count from going below zero; a target with no row is simply
    // not updated.
    Outcome outcome = SQLite3RunBound(
        QStringLiteral("update t_total_run set runs = runs - 1 where target = ?1 and runs > 0"), { { target } });
    if (!outcome.ok())
        return outcome;
    // A letter's day summary is kept only for a run of a day, and so is its total.
    return SQLite3RunBound(
        QStringLiteral("update t_total_key\n"
                       "set typed = t_total_key.typed - k.n, misses = t_total_key.misses - k.misses\n"
                       "from (select letter, count(*) as n, sum(misses) as misses\n"
                       "      from t_key where run = ?1 group by letter) as k\n"
                       "where t_total_key.letter = k.letter\n"
                       "  and exists (select 1 from t_learn where rowid = ?1\n"
                       "              and ymd glob '[0-9][0-9][0-9][0-9]/[01][0-9]/[0-3][0-9]')"),
        { { rowId } });
}

Outcome AddKanaToTotals(const WordRun& run)
{
    if (run.units.isEmpty())
        return {};
    QList<QVariantList> units;
    // The input is part of the key, so the same kana typed in romaji and in kana input keeps two
    // separate totals.
    for (const KanaStroke& unit : run.units)
        units.append({ KanaInputName(run.input), unit.kana, qint64(unit.misses) });
    return SQLite3RunBound(QStringLiteral("insert into t_total_kana(input, kana, typed, misses) values(?1, ?2, 1, ?3)\n"
                                          "on conflict(input, kana) do update\n"
                                          "set typed = typed + 1, misses = misses + excluded.misses"),
        units);
}

Outcome TotalRuns(const QString& target, qint64& runs)
{
    // Set before the query because a drill without a total gives no row; a failed query can leave
    // 0 too, so the outcome tells the two apart.
    runs = 0;
    return SQLite3QueryBound(QStringLiteral("select runs from t_total_run where target = ?1"), { target },
        [&runs](const SqlRow& row) { runs = row.integer(0); });
}

} // namespace keyflow
