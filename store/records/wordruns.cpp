// Storing the romaji drills with their kana, and the miss rates the history gives each kana and letter.
#include "wordruns.h"

#include "daytext.h"
#include "sqlitebound.h"
#include "totals.h"

namespace keyflow {

Outcome AddWordRun(const WordRun& run)
{
    const QString ymd = YmdText(run.moment);
    // keys is every key judged, the wrong ones included (the right keys are keys - misses), and ms runs
    // from the first key to the last, as in every file stored so far; the result the learner is shown
    // counts right keys and times the drill from its first word shown.
    Outcome outcome = SQLite3RunBound(
        QStringLiteral("insert into t_wordrun(ymd, hns, list, words, kana, keys, misses, ms, kind,\n"
                       "                      test_sec, text_start, input)\n"
                       "values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"),
        { { ymd, HnsText(run.moment), run.list, qint64(run.words), qint64(run.kana), qint64(run.keys),
            qint64(run.misses), qint64(run.ms), DrillKindName(run.kind),
            run.kind == DrillKind::Test ? QVariant(qint64(run.testSeconds)) : QVariant(),
            run.kind == DrillKind::Text ? QVariant(qint64(run.textStart)) : QVariant(), KanaInputName(run.input) } });
    if (!outcome.ok())
        return outcome;
    const qint64 id = SQLite3LastInsertRowId();
    outcome = SQLite3RunBound(QStringLiteral("insert into t_run(uid, wordrun) values(?1, ?2)"), { { run.id, id } });
    if (!outcome.ok() || run.units.isEmpty())
        return outcome;
    QList<QVariantList> units;
    QList<QVariantList> days;
    for (const KanaStroke& unit : run.units) {
        units.append({ id, qint64(unit.word), qint64(unit.pos), unit.kana, unit.typed, qint64(unit.misses),
            unit.ms < 0 ? QVariant() : QVariant(qint64(unit.ms)) });
        days.append({ ymd, KanaInputName(run.input), unit.kana, qint64(unit.misses) });
    }
    outcome = SQLite3RunBound(
        QStringLiteral(
            "insert into t_kana(run, word, pos, kana, typed, misses, ms) values(?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
        units);
    if (!outcome.ok())
        return outcome;
    outcome = SQLite3RunBound(
        QStringLiteral("insert into t_day_kana(ymd, input, kana, typed, misses) values(?1, ?2, ?3, 1, ?4)\n"
                       "on conflict(ymd, input, kana) do update\n"
                       "set typed = typed + 1, misses = misses + excluded.misses"),
        days);
    return outcome.ok() ? AddKanaToTotals(run) : outcome;
}

Outcome LoadWeakSpots(MissRates& rates, KanaInput input)
{
    rates = {};
    // The totals give each kana and letter in a row of its own, whatever the length of the history.
    Outcome outcome = SQLite3QueryBound(QStringLiteral("select kana, typed, misses from t_total_kana where input = ?1"),
        { KanaInputName(input) }, [&](const SqlRow& row) {
            const qint64 typed = row.integer(1);
            if (typed > 0)
                rates.kana.insert(row.text(0), double(row.integer(2)) / double(typed));
        });
    // The alphabet drills' letters are keys of romaji input only.
    if (!outcome.ok() || input == KanaInput::Kana)
        return outcome;
    return SQLite3QueryBound(
        QStringLiteral("select letter, typed, misses from t_total_key"), {}, [&](const SqlRow& row) {
            const qint64 typed = row.integer(1);
            const QString letter = row.text(0);
            if (typed > 0 && letter.size() == 1)
                rates.letters.insert(letter.at(0).toLower(), double(row.integer(2)) / double(typed));
        });
}

} // namespace keyflow
