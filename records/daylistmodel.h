// The paging and finding of a records list of days, which each of the records window's lists builds on.
#pragma once

#include "outcome.h"

#include <QAbstractListModel>
#include <QDate>
#include <QStringList>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace keyflow {

// The lines of a records list: the listed days newest first, each a heading followed by the lines of
// that day's items in time order. The items of every day are counted when the days are set; the lines
// are made when they are shown, a page of one day's items at a time, so the list costs what is on
// screen rather than what is in the history. A model of one kind of item gives the counting, the
// reading of a page and what an item's lines can start with.
class DayListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // More lines than this in one day are more than the list can hold.
    static constexpr qint64 MaxLinesOfADay = 10000000;

    // Lists `days` days counted back from today, today first; none when days is 0 or less.
    Outcome ShowDays(const QDate& today, int days);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Finding a line by its start (the list's type-to-find) passes over the items of a day at once
    // where no item's line can match, instead of making every line.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
        Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    QString line(int row) const;

signals:
    // A page could not be read while the list was painted; sent once, after the paint.
    void failed(const Outcome& outcome);

protected:
    // The items of one day page by page; kept while the days stay listed, the pages least recently
    // shown dropped first when more are kept than scrolling back and forth needs.
    template <class Page> class Pages {
    public:
        // The kept page, marked as just shown; nullptr when it is not kept.
        Page* use(int day, int number);
        // The kept page as it is; nullptr when it is not kept.
        const Page* find(int day, int number) const;
        // A new empty page, marked as just shown.
        Page& add(int day, int number);
        void clear() { m_kept.clear(); }

    private:
        static constexpr std::size_t MaxPages = 64;
        struct Kept {
            Page page;
            quint64 used = 0;
        };
        std::map<std::pair<int, int>, Kept> m_kept;
        quint64 m_uses = 0;
    };

    // An item's place: the day (0 is today) and its number among the day's items in time order.
    struct ItemPlace {
        int day = -1;
        int item = -1;
    };

    // `pageSize` items a page, each shown in `linesPerItem` lines.
    DayListModel(int pageSize, int linesPerItem, QObject* parent);

    QDate dateOfDay(int day) const { return m_today.addDays(-day); }
    int itemsOfDay(int day) const;
    // Where page `number` of a day lies among its items: after `skip` items counted from the day's
    // first, or in the later half of a long day from its last (so that no page skips more than half
    // the day), and how many it holds.
    struct PageSpan {
        int skip = 0;
        bool fromEnd = false;
        int count = 0;
    };
    PageSpan pageSpan(int day, int number) const;
    // The item a row shows a line of; day -1 for a heading or no row.
    ItemPlace itemOfRow(int row) const;

    // The page kept in `pages`, or a new one that `read(page)` fills. Once a page could not be read the
    // list reads no more until its days are set again, and the window is told once, after the paint.
    template <class Page, class Read> const Page& keptPage(Pages<Page>& pages, int day, int number, Read read) const;

private:
    // Writes the items of each listed day into `items`: element k for the day k days back from today,
    // every element 0 when it is called (no element where no day is listed).
    virtual Outcome countItems(const QDate& today, std::vector<qint64>& items) = 0;
    // Drops every kept page: the days are set again.
    virtual void dropPages() = 0;
    // The lines of page `number` of a day, element k the line k of the page's items.
    virtual const QStringList& pageLines(int day, int number) const = 0;
    // Whether an item's line (not a day's heading) can start with `text`.
    virtual bool itemLineCanStartWith(const QString& text) const = 0;

    int dayOfRow(int row) const;
    void tellFailure(const Outcome& outcome) const;

    const int m_pageSize;
    const int m_linesPerItem;
    QDate m_today;
    // The row of each listed day's heading, then the number of rows.
    std::vector<int> m_firstRow { 0 };
    mutable bool m_failed = false;
};

template <class Page> Page* DayListModel::Pages<Page>::use(int day, int number)
{
    const auto found = m_kept.find({ day, number });
    if (found == m_kept.end())
        return nullptr;
    found->second.used = ++m_uses;
    return &found->second.page;
}

template <class Page> const Page* DayListModel::Pages<Page>::find(int day, int number) const
{
    const auto found = m_kept.find({ day, number });
    return found == m_kept.end() ? nullptr : &found->second.page;
}

template <class Page> Page& DayListModel::Pages<Page>::add(int day, int number)
{
    if (m_kept.size() >= MaxPages) {
        const auto oldest = std::min_element(
            m_kept.begin(), m_kept.end(), [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        m_kept.erase(oldest);
    }
    Kept& made = m_kept[{ day, number }];
    made.used = ++m_uses;
    return made.page;
}

template <class Page, class Read>
const Page& DayListModel::keptPage(Pages<Page>& pages, int day, int number, Read read) const
{
    if (Page* kept = pages.use(day, number))
        return *kept;
    Page& made = pages.add(day, number);
    if (!m_failed)
        tellFailure(read(made));
    return made;
}

} // namespace keyflow
