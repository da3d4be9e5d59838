// The records list of the Japanese drills, a page of a day's drills read from the nearer end of the day.
#include "wordrecordlistmodel.h"

#include "daytext.h"
#include "wordrecordlines.h"
#include "wordrecords.h"

#include <array>

namespace keyflow {

namespace {
    // Must equal the number of lines WordDrillLines returns, as the base class is given this
    // figure for each drill.
    constexpr int LinesPerDrill = 2;
} // namespace

WordRecordListModel::WordRecordListModel(QObject* parent)
    : DayListModel(PageSize, LinesPerDrill, parent)
{
}

// Fills `drills` by days back from today, element 0 being today, and settles on the way whether
// the drills' lines name their input.
Outcome WordRecordListModel::countItems(const QDate& today, std::vector<qint64>& drills)
{
    const auto days = static_cast<qint64>(drills.size());
    std::array<bool, 2> used {};
    Outcome outcome;
    if (days > 0) {
        std::vector<WordDayCount> counted;
        // Both ends are included, hence the minus 1: 7 days run from today - 6 to today.
        outcome = GetWordDayCounts(today.addDays(-(days - 1)), today, counted);
        for (const WordDayCount& day : counted) {
            const qint64 back = day.day.daysTo(today);
            // `back` becomes an index into `drills`, so a day outside the range is skipped.
            if (back < 0 || back >= days)
                continue;
            drills[static_cast<std::size_t>(back)] = day.drills[0] + day.drills[1];
            used[0] = used[0] || day.drills[0] > 0;
            used[1] = used[1] || day.drills[1] > 0;
        }
    }
    // Judged over all the listed days, so a day with one input is labelled too when another day
    // used the other. readPage writes the choice into the lines, so pages already made don't
    // follow a later change.
    m_labelInput = used[0] && used[1];
    return outcome;
}

const QStringList& WordRecordListModel::pageLines(int day, int number) const
{
    return keptPage(m_pages, day, number, [this, day, number](Page& made) {
        return readPage(day, number, made);
    }).lines;
}

Outcome WordRecordListModel::readPage(int day, int number, Page& made) const
{
    const PageSpan span = pageSpan(day, number);
    std::vector<WordDrill> read;
    Outcome outcome;
    // An empty span runs no query and leaves the page without lines and the outcome ok.
    if (span.count > 0)
        outcome = GetWordDayPage(YmdText(dateOfDay(day)), span.skip, span.fromEnd, span.count, read);
    made.lines.reserve(static_cast<qsizetype>(read.size()) * LinesPerDrill);
    for (const WordDrill& drill : read)
        made.lines << WordDrillLines(drill, m_labelInput);
    return outcome;
}

} // namespace keyflow
