// The records list of the Japanese drills, read a page of one day's drills at a time.
#include "wordrecordlistmodel.h"

#include "daytext.h"
#include "recordlines.h"
#include "wordrecordlines.h"
#include "wordrecords.h"

#include <algorithm>
#include <array>

namespace keyflow {

namespace {
    // The pages kept for scrolling back and forth; older ones are read again when shown again.
    constexpr std::size_t MaxWordPages = 64;
    constexpr int LinesPerDrill = 2;
} // namespace

WordRecordListModel::WordRecordListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

Outcome WordRecordListModel::ShowDays(const QDate& today, int days)
{
    beginResetModel();
    m_pages.clear();
    m_failed = false;
    m_today = today;
    const int count = std::max(days, 0);
    std::vector<qint64> drills(static_cast<std::size_t>(count), 0);
    std::array<bool, 2> used {};
    Outcome outcome;
    if (count > 0) {
        std::vector<WordDayCount> counted;
        outcome = GetWordDayCounts(today.addDays(-(count - 1)), today, counted);
        for (const WordDayCount& day : counted) {
            const qint64 back = day.day.daysTo(today);
            if (back < 0 || back >= count)
                continue;
            drills[static_cast<std::size_t>(back)] = std::min(day.drills[0] + day.drills[1], MaxDrillsOfADay);
            used[0] = used[0] || day.drills[0] > 0;
            used[1] = used[1] || day.drills[1] > 0;
        }
    }
    m_labelInput = used[0] && used[1];
    m_firstRow.assign(1, 0);
    m_firstRow.reserve(static_cast<std::size_t>(count) + 1);
    for (const qint64 n : drills)
        m_firstRow.push_back(m_firstRow.back() + 1 + LinesPerDrill * static_cast<int>(n));
    endResetModel();
    return outcome;
}

int WordRecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_firstRow.back();
}

QVariant WordRecordListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return line(index.row());
}

int WordRecordListModel::dayOfRow(int row) const
{
    const auto after = std::upper_bound(m_firstRow.begin(), m_firstRow.end(), row);
    return static_cast<int>(after - m_firstRow.begin()) - 1;
}

QString WordRecordListModel::line(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int day = dayOfRow(row);
    const int position = row - m_firstRow[static_cast<std::size_t>(day)];
    if (position == 0)
        return DayHeading(m_today.addDays(-day));
    const int drillLine = position - 1;
    const int perPage = PageSize * LinesPerDrill;
    // A drill the database no longer holds, since the days were counted, shows as empty lines.
    return page(day, drillLine / perPage).lines.value(drillLine % perPage);
}

const WordRecordListModel::Page& WordRecordListModel::page(int day, int number) const
{
    const auto key = std::make_pair(day, number);
    if (const auto found = m_pages.find(key); found != m_pages.end()) {
        found->second.used = ++m_uses;
        return found->second;
    }
    if (m_pages.size() >= MaxWordPages) {
        const auto oldest = std::min_element(
            m_pages.begin(), m_pages.end(), [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        m_pages.erase(oldest);
    }

    // A page in the later half of a long day is counted from the day's last drill, so that no page
    // skips more than half the day.
    const int drills = (m_firstRow[static_cast<std::size_t>(day) + 1] - m_firstRow[static_cast<std::size_t>(day)] - 1)
        / LinesPerDrill;
    const int first = number * PageSize;
    const int end = std::min(first + PageSize, drills);
    const bool fromEnd = first > drills - end;
    std::vector<WordDrill> read;
    Outcome outcome;
    if (!m_failed && end > first)
        outcome = GetWordDayPage(
            YmdText(m_today.addDays(-day)), fromEnd ? drills - end : first, fromEnd, end - first, read);
    Page& made = m_pages[key];
    made.used = ++m_uses;
    made.lines.reserve(static_cast<qsizetype>(read.size()) * LinesPerDrill);
    for (const WordDrill& drill : read)
        made.lines << WordDrillLines(drill, m_labelInput);
    if (!outcome.ok() && !m_failed) {
        // The page was asked for while the list paints, where no box may open: the window is told
        // right after, and shows the message and ends.
        m_failed = true;
        auto* model = const_cast<WordRecordListModel*>(this);
        QMetaObject::invokeMethod(
            model, [model, outcome] { emit model->failed(outcome); }, Qt::QueuedConnection);
    }
    return made;
}

QModelIndexList WordRecordListModel::match(
    const QModelIndex& start, int role, const QVariant& value, int hits, Qt::MatchFlags flags) const
{
    const Qt::MatchFlags how = flags & ~(Qt::MatchWrap | Qt::MatchCaseSensitive);
    const QString text = value.toString();
    if (role != Qt::DisplayRole || how != Qt::MatchStartsWith || !start.isValid() || hits == 0 || text.isEmpty()
        || text.front() == u' ')
        return QAbstractListModel::match(start, role, value, hits, flags);

    const Qt::CaseSensitivity cs = flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QModelIndexList found;
    const int days = static_cast<int>(m_firstRow.size()) - 1;
    const int from = dayOfRow(start.row());
    // The headings from the start's day on; a start inside a day finds the next day's heading first.
    const int firstDay = m_firstRow[static_cast<std::size_t>(from)] == start.row() ? from : from + 1;
    const int passes = flags & Qt::MatchWrap ? 2 : 1;
    for (int pass = 0; pass < passes && found.size() != hits; ++pass) {
        const int begin = pass == 0 ? firstDay : 0;
        const int stop = pass == 0 ? days : firstDay;
        for (int day = begin; day < stop && found.size() != hits; ++day) {
            if (DayHeading(m_today.addDays(-day)).startsWith(text, cs))
                found.append(index(m_firstRow[static_cast<std::size_t>(day)]));
        }
    }
    return found;
}

} // namespace keyflow
