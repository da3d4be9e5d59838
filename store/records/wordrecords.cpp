// The records window's questions about the Japanese drills: day counts, day pages and the summary.
#include "wordrecords.h"

#include "daytext.h"
#include "graphquestions.h"
#include "sqlitebound.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

namespace keyflow {

namespace {

    // A drill's input as the records hold it; a name the program does not know counts as romaji, as
    // the column's default has it.
    KanaInput InputOf(QStringView name)
    {
        return KanaInputNamed(name).value_or(KanaInput::Romaji);
    }

    std::size_t Slot(KanaInput input)
    {
        return input == KanaInput::Kana ? 1 : 0;
    }

} // namespace

Outcome GetWordDayCounts(const QDate& from, const QDate& to, std::vector<WordDayCount>& days)
{
    days.clear();
    return SQLite3QueryBound(QStringLiteral("select ymd, input, count(*) from t_wordrun\n"
                                            "where ymd between ?1 and ?2\n"
                                            "group by ymd, input order by ymd, input"),
        { YmdText(from), YmdText(to) }, [&days](const SqlRow& row) {
            // A stored text of another form belongs to no listed day.
            const QDate day = ParseYmd(row.text(0));
            if (!day.isValid())
                return;
            if (days.empty() || days.back().day != day)
                days.push_back({ day, {} });
            days.back().drills[Slot(InputOf(row.text(1)))] += row.integer(2);
        });
}

Outcome GetWordDayPage(const QString& day, qint64 skip, bool fromEnd, int limit, std::vector<WordDrill>& drills)
{
    drills.clear();
    // The index on (ymd, hns) holds a second's drills in id order: the pages follow it either way.
    const QString order = fromEnd ? QStringLiteral("hns desc, id desc") : QStringLiteral("hns, id");
    Outcome outcome = SQLite3QueryBound(
        QStringLiteral("select hns, list, kind, test_sec, input, kana, keys, misses, ms from t_wordrun\n"
                       "where ymd = ?1 order by %1 limit ?2 offset ?3")
            .arg(order),
        { day, qint64(std::max(limit, 0)), std::max<qint64>(skip, 0) }, [&drills](const SqlRow& row) {
            WordDrill drill;
            drill.hns = row.text(0);
            drill.list = row.text(1);
            drill.kind = DrillKindNamed(row.text(2)).value_or(DrillKind::Words);
            drill.testSeconds = static_cast<int>(std::clamp<qint64>(row.integer(3), 0, 86400));
            drill.input = InputOf(row.text(4));
            drill.kana = row.integer(5);
            drill.keys = row.integer(6);
            drill.misses = row.integer(7);
            drill.ms = row.integer(8);
            drills.push_back(drill);
        });
    if (fromEnd)
        std::reverse(drills.begin(), drills.end());
    return outcome;
}

Outcome LoadWordSummary(const QDate& from, const QDate& to, WordSummary& summary)
{
    summary = {};
    Outcome outcome = SQLite3QueryBound(QStringLiteral("select min(ymd) from t_wordrun"), {},
        [&summary](const SqlRow& row) { summary.firstYmd = row.text(0); });
    if (!outcome.ok() || summary.firstYmd.isEmpty())
        return outcome;

    outcome = SQLite3QueryBound(QStringLiteral("select input, kind, count(*) from t_wordrun group by input, kind"), {},
        [&summary](const SqlRow& row) {
            InputSummary& input = summary.inputs[Slot(InputOf(row.text(0)))];
            (row.text(1) == u"test" ? input.tests : input.drills) += row.integer(2);
        });
    if (!outcome.ok())
        return outcome;

    // Each length's and list's fastest test, of tests as fast the first one stored on the earliest
    // day: the first entry of its group in ix_t_wordrun_best.
    outcome = SQLite3QueryBound(
        QStringLiteral("select g.input, g.test_sec, g.list, b.kana, b.ms, b.ymd\n"
                       "from (select distinct input, test_sec, list from t_wordrun\n"
                       "      where kind = 'test' and ms > 0) g\n"
                       "join t_wordrun b on b.id = (\n"
                       "    select t.id from t_wordrun t\n"
                       "    where t.kind = 'test' and t.ms > 0\n"
                       "      and t.input = g.input and t.test_sec = g.test_sec and t.list = g.list\n"
                       "    order by t.kana * 1.0 / t.ms desc, t.ymd, t.hns, t.id limit 1)\n"
                       "order by g.test_sec, g.list"),
        {}, [&summary](const SqlRow& row) {
            summary.inputs[Slot(InputOf(row.text(0)))].bests.push_back(
                { static_cast<int>(std::clamp<qint64>(row.integer(1), 0, 86400)), row.text(2), row.integer(3),
                    row.integer(4), row.text(5) });
        });
    if (!outcome.ok())
        return outcome;

    // Summed here as the rows come in the day summaries' own order, where a grouping query would sort
    // every row of a long period first.
    std::array<std::unordered_map<std::string, std::pair<qint64, qint64>>, 2> sums;
    outcome = SQLite3QueryBound(
        QStringLiteral("select input, kana, typed, misses from t_day_kana where ymd between ?1 and ?2"),
        { YmdText(from), YmdText(to) }, [&sums](const SqlRow& row) {
            const QByteArrayView input = row.bytes(0);
            const QByteArrayView kana = row.bytes(1);
            auto& [typed, misses] = sums[input == "kana" ? 1 : 0][std::string(kana.data(), std::size_t(kana.size()))];
            typed = SaturatingAdd(typed, row.integer(2));
            misses = SaturatingAdd(misses, row.integer(3));
        });
    for (std::size_t slot = 0; slot < sums.size(); ++slot) {
        std::vector<KanaTally>& tally = summary.inputs[slot].kana;
        for (const auto& [kana, counts] : sums[slot])
            tally.push_back({ QString::fromStdString(kana), counts.first, counts.second });
        std::sort(tally.begin(), tally.end(), [](const KanaTally& a, const KanaTally& b) { return a.kana < b.kana; });
    }
    return outcome;
}

} // namespace keyflow
