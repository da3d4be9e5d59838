// The records list's model of the Japanese drills, which reads a day's drills only when they are shown.
#pragma once

#include "outcome.h"

#include <QAbstractListModel>
#include <QDate>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace keyflow {

// The lines of the records list of the Japanese drills: the listed days newest first, each a heading
// followed by two lines for each of that day's drills in time order. The drills of every day are
// counted when the days are set; the lines are made when they are shown, a page of one day's drills at
// a time, so the list costs what is on screen rather than what is in the history.
class WordRecordListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    // Drills read per query: two screens of the list.
    static constexpr int PageSize = 64;
    // More drills than this in one day are more than the list can hold lines for.
    static constexpr qint64 MaxDrillsOfADay = 5000000;

    explicit WordRecordListModel(QObject* parent = nullptr);

    // Lists `days` days counted back from today, today first; none when days is 0 or less.
    Outcome ShowDays(const QDate& today, int days);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Finding a line by its start passes over a day's drills at once where the text can only find a
    // heading (every drill's line starts with a space), instead of making every line.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
        Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    QString line(int row) const;
    // Whether the drills' lines name their input: both inputs were used in the listed days.
    bool labelsInput() const { return m_labelInput; }

signals:
    // A page could not be read while the list was painted; sent once, after the paint.
    void failed(const Outcome& outcome);

private:
    struct Page {
        QStringList lines;
        quint64 used = 0;
    };

    int dayOfRow(int row) const;
    const Page& page(int day, int number) const;

    QDate m_today;
    bool m_labelInput = false;
    // The row of each listed day's heading, then the number of rows.
    std::vector<int> m_firstRow { 0 };
    mutable std::map<std::pair<int, int>, Page> m_pages;
    mutable quint64 m_uses = 0;
    mutable bool m_failed = false;
};

} // namespace keyflow
