#include "recordlistmodel.h"

#include "daytext.h"
#include "messages.h"
#include "recordlines.h"
#include "recordpages.h"
#include "recordstore.h"

#include <QCoreApplication>

#include <algorithm>

namespace keyflow {

namespace {
    // The pages kept for scrolling back and forth; older ones are read again when shown again.
    constexpr std::size_t MaxPages = 64;

} // namespace

RecordListModel::RecordListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void RecordListModel::ShowDays(const QDate& today, int days)
{
    beginResetModel();
    m_pages.clear();
    m_failed = false;
    m_today = today;
    const int count = std::max(days, 0);
    std::vector<int> runs(static_cast<std::size_t>(count), 0);
    if (count > 0) {
        const QDate oldest = today.addDays(-(count - 1));
        QStringList rows;
        GetDayCounts(YmdText(oldest), YmdText(today), rows);
        if (rows.size() > 1) {
            const QList<QStringView> names = QStringView(rows.first()).split(u'\t');
            const qsizetype ymd = names.indexOf(u"ymd");
            const qsizetype cnt = names.indexOf(u"cnt");
            for (qsizetype k = 1; k < rows.size() && ymd >= 0 && cnt >= 0; ++k) {
                const QList<QStringView> fields = QStringView(rows.at(k)).split(u'\t');
                if (fields.size() <= std::max(ymd, cnt))
                    continue;
                const QDate day = ParseYmd(fields.at(ymd));
                const qint64 back = day.isValid() ? day.daysTo(today) : -1;
                if (back >= 0 && back < count && YmdText(day) == fields.at(ymd))
                    runs[static_cast<std::size_t>(back)] = fields.at(cnt).toInt();
            }
        }
    }
    m_firstRow.assign(1, 0);
    m_firstRow.reserve(static_cast<std::size_t>(count) + 1);
    for (int n : runs)
        m_firstRow.push_back(m_firstRow.back() + 1 + n);
    endResetModel();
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
    QString errorText;
    if (!m_failed && !GetDayRecordsPage(YmdText(m_today.addDays(-day)), start, limit, rows, errorText)) {
        // The page was asked for while the list paints: the message and the end come right after.
        m_failed = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [errorText] { MessageAndEnd(errorText); }, Qt::QueuedConnection);
    }

    Page& made = m_pages[key];
    made.used = ++m_uses;
    FormatDayRows(rows, made.lines);
    made.lines.removeFirst();
    if (rows.size() > 1) {
        made.firstHns = GetResultValue(rows, 1, QStringLiteral("hns"));
        made.firstRowId = GetResultValue(rows, 1, QStringLiteral("rid"));
        const int last = static_cast<int>(rows.size()) - 1;
        made.lastHns = GetResultValue(rows, last, QStringLiteral("hns"));
        made.lastRowId = GetResultValue(rows, last, QStringLiteral("rid"));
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
