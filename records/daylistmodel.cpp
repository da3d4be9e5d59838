// The paging and finding of a records list of days: the days counted at once, their items' lines read a page at a time.
#include "daylistmodel.h"

#include "recordlines.h"

namespace keyflow {

// Both sizes serve as divisors when rows are turned into items and pages, so each must be at least
// 1.
DayListModel::DayListModel(int pageSize, int linesPerItem, QObject* parent)
    : QAbstractListModel(parent)
    , m_pageSize(pageSize)
    , m_linesPerItem(linesPerItem)
{
}

Outcome DayListModel::ShowDays(const QDate& today, int days)
{
    // The pages are dropped inside the reset because they are keyed by days back from today, and
    // the same key may now mean another date. Clearing the failure flag lets keptPage read again.
    beginResetModel();
    dropPages();
    m_failed = false;
    m_today = today;
    std::vector<qint64> items(static_cast<std::size_t>(std::max(days, 0)), 0);
    Outcome outcome = countItems(today, items);
    // Items past the cap get no rows. At 3 lines an item the cap is 3333333 items, which keeps the
    // product within an int.
    const qint64 maxItems = MaxLinesOfADay / m_linesPerItem;
    // Running sums: with 2 lines an item and counts 3, 0 and 1 the rows become 0, 7, 8, 11. A day
    // without items still has its heading.
    m_firstRow.assign(1, 0);
    m_firstRow.reserve(items.size() + 1);
    for (const qint64 n : items)
        m_firstRow.push_back(m_firstRow.back() + 1 + m_linesPerItem * static_cast<int>(std::min(n, maxItems)));
    endResetModel();
    return outcome;
}

int DayListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_firstRow.back();
}

QVariant DayListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return line(index.row());
}

int DayListModel::dayOfRow(int row) const
{
    // The first entry greater than the row belongs to the next day, so the one before it is the
    // row's own. With 0, 7, 8, 11, row 7 gives day 1 and row 10 day 2. The row must be a listed
    // one.
    const auto after = std::upper_bound(m_firstRow.begin(), m_firstRow.end(), row);
    return static_cast<int>(after - m_firstRow.begin()) - 1;
}

int DayListModel::itemsOfDay(int day) const
{
    return (m_firstRow[static_cast<std::size_t>(day) + 1] - m_firstRow[static_cast<std::size_t>(day)] - 1)
        / m_linesPerItem;
}

DayListModel::PageSpan DayListModel::pageSpan(int day, int number) const
{
    const int items = itemsOfDay(day);
    const int first = number * m_pageSize;
    const int end = std::min(first + m_pageSize, items);
    // With 250 items and pages of 100, page 1 covers items 100 to 199: 100 before it but only 50
    // after, so it skips 50 from the end.
    if (first > items - end)
        return { items - end, true, end - first };
    return { first, false, end - first };
}

DayListModel::ItemPlace DayListModel::itemOfRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int day = dayOfRow(row);
    const int position = row - m_firstRow[static_cast<std::size_t>(day)];
    if (position == 0)
        return {};
    return { day, (position - 1) / m_linesPerItem };
}

QString DayListModel::line(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int day = dayOfRow(row);
    const int position = row - m_firstRow[static_cast<std::size_t>(day)];
    if (position == 0)
        return DayHeading(dateOfDay(day));
    const int itemLine = position - 1;
    const int perPage = m_pageSize * m_linesPerItem;
    // An item the database no longer holds, since the days were counted, shows as empty lines.
    return pageLines(day, itemLine / perPage).value(itemLine % perPage);
}

void DayListModel::tellFailure(const Outcome& outcome) const
{
    if (outcome.ok() || m_failed)
        return;
    // The page was asked for while the list paints, where no box may open: the window is told right
    // after, and shows the message and ends.
    m_failed = true;
    // The outcome is captured by value because the caller's is gone when the queued call runs.
    // With the model as context, the call is dropped if the model is destroyed first.
    auto* model = const_cast<DayListModel*>(this);
    QMetaObject::invokeMethod(
        model, [model, outcome] { emit model->failed(outcome); }, Qt::QueuedConnection);
}

QModelIndexList DayListModel::match(
    const QModelIndex& start, int role, const QVariant& value, int hits, Qt::MatchFlags flags) const
{
    const Qt::MatchFlags how = flags & ~(Qt::MatchWrap | Qt::MatchCaseSensitive);
    if (role != Qt::DisplayRole || how != Qt::MatchStartsWith || !start.isValid() || hits == 0)
        return QAbstractListModel::match(start, role, value, hits, flags);

    const QString text = value.toString();
    const bool itemsCanMatch = itemLineCanStartWith(text);
    const Qt::CaseSensitivity cs = flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QModelIndexList found;
    const int rows = rowCount();
    const int passes = flags & Qt::MatchWrap ? 2 : 1;
    // The second pass takes the rows before the start, so no row is tested twice. A negative hits
    // never equals the size, so every match is collected.
    for (int pass = 0; pass < passes && found.size() != hits; ++pass) {
        const int from = pass == 0 ? start.row() : 0;
        const int to = pass == 0 ? rows : start.row();
        for (int row = from; row < to && found.size() != hits; ++row) {
            const int day = dayOfRow(row);
            const bool heading = row == m_firstRow[static_cast<std::size_t>(day)];
            if (!heading && !itemsCanMatch) {
                // Moves to the day's last row, and the loop's increment then lands on the next
                // heading.
                row = m_firstRow[static_cast<std::size_t>(day) + 1] - 1;
                continue;
            }
            if (line(row).startsWith(text, cs))
                found.append(index(row));
        }
    }
    return found;
}

} // namespace keyflow
