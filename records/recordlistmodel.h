// The records list's model, which reads a day's runs only when they are shown.
#pragma once

#include "outcome.h"

#include <QAbstractListModel>
#include <QDate>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace keyflow {

// The lines of the records list: the listed days newest first, each a heading followed by that day's
// runs in time order. The runs of every day are counted when the days are set; the lines are made
// when they are shown, a page of one day's runs at a time, so the list costs what is on screen
// rather than what is in the history.
class RecordListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    // Runs read per query; a screen of the list shows about forty lines.
    static constexpr int PageSize = 128;
    // More runs than this in one day are more than the list can hold lines for.
    static constexpr qint64 MaxRunsOfADay = 10000000;

    explicit RecordListModel(QObject* parent = nullptr);

    // Lists `days` days counted back from today, today first; none when days is 0 or less.
    Outcome ShowDays(const QDate& today, int days);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Finding a line by its start (the list's type-to-find) passes over the runs of a day at once
    // where no run line can match, instead of making every line.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
        Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    QString line(int row) const;
    // The row id in t_learn of the run a line shows; -1 for a day's heading or no line.
    qint64 runRowId(int row) const;

signals:
    // A page could not be read while the list was painted; sent once, after the paint.
    void failed(const Outcome& outcome);

private:
    struct Page {
        QStringList lines;
        QList<qint64> rowIds; // of the runs the lines show, in their order
        QString firstHns, firstRowId, lastHns, lastRowId;
        quint64 used = 0;
    };

    int dayOfRow(int row) const;
    const Page& page(int day, int number) const;

    QDate m_today;
    // The row of each listed day's heading, then the number of rows.
    std::vector<int> m_firstRow { 0 };
    mutable std::map<std::pair<int, int>, Page> m_pages;
    mutable quint64 m_uses = 0;
    mutable bool m_failed = false;
};

} // namespace keyflow
