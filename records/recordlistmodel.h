// The records list's model of the alphabet runs, which reads a day's runs only when they are shown.
#pragma once

#include "daylistmodel.h"

#include <QList>
#include <QString>

namespace keyflow {

// The records list of the alphabet drills: each listed day's heading, then a line for each of its runs.
class RecordListModel final : public DayListModel {
    Q_OBJECT
public:
    // Runs read per query; a screen of the list shows about forty lines.
    static constexpr int PageSize = 128;

    explicit RecordListModel(QObject* parent = nullptr);

    // The row id in t_learn of the run a line shows; -1 for a day's heading or no line.
    qint64 runRowId(int row) const;

private:
    struct Page {
        QStringList lines;
        QList<qint64> rowIds; // of the runs the lines show, in their order
        QString firstHns, firstRowId, lastHns, lastRowId;
    };

    Outcome countItems(const QDate& today, std::vector<qint64>& runs) override;
    void dropPages() override { m_pages.clear(); }
    const QStringList& pageLines(int day, int number) const override { return page(day, number).lines; }
    bool itemLineCanStartWith(const QString& text) const override;

    const Page& page(int day, int number) const;
    Outcome readPage(int day, int number, Page& made) const;

    mutable Pages<Page> m_pages;
};

} // namespace keyflow
