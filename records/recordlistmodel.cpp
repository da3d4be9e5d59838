// The records list's model of the alphabet runs: a page of a day's runs read next to a page already read.
#include "recordlistmodel.h"

#include "daysummary.h"
#include "daytext.h"
#include "recordlines.h"
#include "recordpages.h"
#include "recordstore.h"

#include <tuple>

namespace keyflow {

// Feeds the records list with the alphabet runs, reading them from the store in pages of up to
// 128. countItems supplies the number of runs of each day; page then finds a page among those kept
// or has readPage query it, starting from the edge of a neighbouring page where one has been read.
// Each page holds row ids beside its lines, which is how runRowId gets from a row to its stored
// run.
RecordListModel::RecordListModel(QObject* parent)
    : DayListModel(PageSize, 1, parent)
{
}

Outcome RecordListModel::countItems(const QDate& today, std::vector<qint64>& runs)
{
    const auto days = static_cast<qint64>(runs.size());
    if (days == 0)
        return {};
    std::vector<DayCount> counted;
    // Element 0 is today and both ends of the range count: 14 days start 13 days back.
    Outcome outcome = GetDayCounts(today.addDays(-(days - 1)), today, counted);
    for (const DayCount& day : counted) {
        const qint64 back = day.day.daysTo(today);
        if (back >= 0 && back < days)
            runs[static_cast<std::size_t>(back)] = day.runs;
    }
    return outcome;
}

qint64 RecordListModel::runRowId(int row) const
{
    const ItemPlace run = itemOfRow(row);
    if (run.day < 0)
        return -1;
    // Run 130 of a day is place 2 of page 1. A place the page has no id for gives -1.
    return page(run.day, run.item / PageSize).rowIds.value(run.item % PageSize, -1);
}

bool RecordListModel::itemLineCanStartWith(const QString& text) const
{
    // Every run line starts with 14 spaces.
    const qsizetype lead = std::min<qsizetype>(text.size(), 14);
    // A text shorter than 14 characters is checked whole, so an empty one passes.
    return QStringView(text).left(lead).count(u' ') == lead;
}

const RecordListModel::Page& RecordListModel::page(int day, int number) const
{
    return keptPage(m_pages, day, number, [this, day, number](Page& made) { return readPage(day, number, made); });
}

Outcome RecordListModel::readPage(int day, int number, Page& made) const
{
    // Next to a page already read, the page starts from that page's edge in the index; anywhere else
    // it skips to its place among the day's runs, from the nearer end of the day.
    const PageSpan span = pageSpan(day, number);
    PageStart start;
    int limit = PageSize;
    if (span.fromEnd) {
        start = { PageStart::FromEnd, span.skip, {}, {} };
        // Counted from the end, the limit must be the page's own size: with 130 runs the last page
        // holds 2, and a full 128 would take in runs of the page before.
        limit = span.count;
    } else {
        start.offset = span.skip;
    }
    // An empty row id marks a neighbour that yielded no edge to start from, so it is passed over.
    if (const Page* previous = m_pages.find(day, number - 1); previous && !previous->lastRowId.isEmpty()) {
        start = { PageStart::After, 0, previous->lastHns, previous->lastRowId };
        limit = PageSize;
    } else if (const Page* next = m_pages.find(day, number + 1); next && !next->firstRowId.isEmpty()) {
        start = { PageStart::Before, 0, next->firstHns, next->firstRowId };
        limit = PageSize;
    }
    QStringList rows;
    Outcome outcome = GetDayRecordsPage(YmdText(dateOfDay(day)), start, limit, rows);
    if (outcome.ok())
        outcome = FormatDayRows(rows, made.lines);
    // Element 0 stands for the header row; without it, lines and rowIds share the same index.
    if (!made.lines.isEmpty())
        made.lines.removeFirst();
    if (outcome.ok()) {
        const QList<QStringView> names = rows.isEmpty() ? QList<QStringView>() : QStringView(rows.first()).split(u'\t');
        const qsizetype rid = names.indexOf(u"rid");
        for (qsizetype k = 1; k < rows.size() && rid >= 0; ++k)
            made.rowIds.append(QStringView(rows.at(k)).split(u'\t').value(rid).toLongLong());
    }
    if (outcome.ok() && rows.size() > 1) {
        // Row 0 is the header, so the runs are rows 1 to last; a single run is both edges. The
        // first value that cannot be read ends the reading and becomes the outcome.
        const int last = static_cast<int>(rows.size()) - 1;
        for (const auto& [row, column, value] :
            { std::tuple { 1, "hns", &made.firstHns }, std::tuple { 1, "rid", &made.firstRowId },
                std::tuple { last, "hns", &made.lastHns }, std::tuple { last, "rid", &made.lastRowId } }) {
            if (outcome.ok())
                outcome = GetResultValue(rows, row, QString::fromLatin1(column), *value);
        }
    }
    return outcome;
}

} // namespace keyflow
