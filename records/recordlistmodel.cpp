// The records list's model: the listed days counted at once, their runs read a page at a time.
#include "recordlistmodel.h"

#include "daysummary.h"
#include "daytext.h"
#include "recordlines.h"
#include "recordpages.h"
#include "recordstore.h"

#include <QCoreApplication>

#include <algorithm>
#include <tuple>

namespace keyflow {

namespace {
    // The pages kept for scrolling back and forth; older ones are read again when shown again.
    constexpr std::size_t MaxPages = 64;

} // namespace

RecordListModel::RecordListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

Outcome RecordListModel::ShowDays(const QDate& today, int days)
{
    beginResetModel();
    m_pages.clear();
    m_failed = false;
    m_today = today;
    const int count = std::max(days, 0);
    std::vector<int> runs(static_cast<std::size_t>(count), 0);
    Outcome outcome;
    if (count > 0) {
        std::vector<DayCount> counted;
        outcome = GetDayCounts(today.addDays(-(count - 1)), today, counted);
        for (const DayCount& day : counted) {
            const qint64 back = day.day.daysTo(today);
            if (back >= 0 && back < count)
                runs[static_cast<std::size_t>(back)] = static_cast<int>(std::min<qint64>(day.runs, MaxRunsOfADay));
        }
    }
    m_firstRow.assign(1, 0);
    m_firstRow.reserve(static_cast<std::size_t>(count) + 1);
    for (int n : runs)
        m_firstRow.push_back(m_firstRow.back() + 1 + n);
    endResetModel();
    return outcome;
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_firstRow.back();
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return line(index.row());
}

qint64 RecordListModel::runRowId(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    const int day = dayOfRow(row);
    const int position = row - m_firstRow[static_cast<std::size_t>(day)];
    if (position == 0)
        return -1;
    const int run = position - 1;
    return page(day, run / PageSize).rowIds.value(run % PageSize, -1);
}

int RecordListModel::dayOfRow(int row) const
{
    const auto after = std::upper_bound(m_firstRow.begin(), m_firstRow.end(), row);
    return static_cast<int>(after - m_firstRow.begin()) - 1;
}

QString RecordListModel::line(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int day = dayOfRow(row);
    const int position = row - m_firstRow[static_cast<std::size_t>(day)];
    if (position == 0)
        return DayHeading(m_today.addDays(-day));
    const int run = position - 1;
    // A run the database no longer holds, since the days were counted, shows as an empty line.
    return page(day, run / PageSize).lines.value(run % PageSize);
}

const RecordListModel::Page& RecordListModel::page(int day, int number) const
{
    const auto key = std::make_pair(day, number);
    if (const auto found = m_pages.find(key); found != m_pages.end()) {
        found->second.used = ++m_uses;
        return found->second;
    }
    if (m_pages.size() >= MaxPages) {
        const auto oldest = std::min_element(
            m_pages.begin(), m_pages.end(), [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        m_pages.erase(oldest);
    }

    // Next to a page already read, the page starts from that page's edge in the index; anywhere else
    // it skips to its place among the day's runs, from the nearer end of the day.
    const int runs = m_firstRow[static_cast<std::size_t>(day) + 1] - m_firstRow[static_cast<std::size_t>(day)] - 1;
    const int first = number * PageSize;
    const int end = std::min(first + PageSize, runs);
    PageStart start;
    int limit = PageSize;
    if (first > runs - end) {
        start = { PageStart::FromEnd, runs - end, {}, {} };
        limit = end - first;
    } else {
        start.offset = first;
    }
    if (const auto previous = m_pages.find({ day, number - 1 });
        previous != m_pages.end() && !previous->second.lastRowId.isEmpty()) {
        start = { PageStart::After, 0, previous->second.lastHns, previous->second.lastRowId };
        limit = PageSize;
    } else if (const auto next = m_pages.find({ day, number + 1 });
               next != m_pages.end() && !next->second.firstRowId.isEmpty()) {
        start = { PageStart::Before, 0, next->second.firstHns, next->second.firstRowId };
        limit = PageSize;
    }
    QStringList rows;
    Outcome outcome;
    if (!m_failed)
        outcome = GetDayRecordsPage(YmdText(m_today.addDays(-day)), start, limit, rows);
    Page& made = m_pages[key];
    made.used = ++m_uses;
    if (outcome.ok())
        outcome = FormatDayRows(rows, made.lines);
    if (!made.lines.isEmpty())
        made.lines.removeFirst();
    if (outcome.ok()) {
        const QList<QStringView> names = rows.isEmpty() ? QList<QStringView>() : QStringView(rows.first()).split(u'\t');
        const qsizetype rid = names.indexOf(u"rid");
        for (qsizetype k = 1; k < rows.size() && rid >= 0; ++k)
            made.rowIds.append(QStringView(rows.at(k)).split(u'\t').value(rid).toLongLong());
    }
    if (outcome.ok() && rows.size() > 1) {
        const int last = static_cast<int>(rows.size()) - 1;
        for (const auto& [row, column, value] :
            { std::tuple { 1, "hns", &made.firstHns }, std::tuple { 1, "rid", &made.firstRowId },
                std::tuple { last, "hns", &made.lastHns }, std::tuple { last, "rid", &made.lastRowId } }) {
            if (outcome.ok())
                outcome = GetResultValue(rows, row, QString::fromLatin1(column), *value);
        }
    }
    if (!outcome.ok() && !m_failed) {
        // The page was asked for while the list paints, where no box may open: the window is told
        // right after, and shows the message and ends.
        m_failed = true;
        auto* model = const_cast<RecordListModel*>(this);
        QMetaObject::invokeMethod(
            model, [model, outcome] { emit model->failed(outcome); }, Qt::QueuedConnection);
    }
    return made;
}

QModelIndexList RecordListModel::match(
    const QModelIndex& start, int role, const QVariant& value, int hits, Qt::MatchFlags flags) const
{
    const Qt::MatchFlags how = flags & ~(Qt::MatchWrap | Qt::MatchCaseSensitive);
    if (role != Qt::DisplayRole || how != Qt::MatchStartsWith || !start.isValid() || hits == 0)
        return QAbstractListModel::match(start, role, value, hits, flags);

    // Every run line starts with 14 spaces: a text with anything else there finds headings only.
    const QString text = value.toString();
    const qsizetype lead = std::min<qsizetype>(text.size(), 14);
    const bool runsCanMatch = QStringView(text).left(lead).count(u' ') == lead;
    const Qt::CaseSensitivity cs = flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QModelIndexList found;
    const int rows = rowCount();
    const int passes = flags & Qt::MatchWrap ? 2 : 1;
    for (int pass = 0; pass < passes && found.size() != hits; ++pass) {
        const int from = pass == 0 ? start.row() : 0;
        const int to = pass == 0 ? rows : start.row();
        for (int row = from; row < to && found.size() != hits; ++row) {
            const int day = dayOfRow(row);
            const bool heading = row == m_firstRow[static_cast<std::size_t>(day)];
            if (!heading && !runsCanMatch) {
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
