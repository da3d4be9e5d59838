// The records list's model of the Japanese drills, which reads a day's drills only when they are shown.
#pragma once

#include "daylistmodel.h"

namespace keyflow {

// The records list of the Japanese drills: each listed day's heading, then two lines for each of its
// drills.
class WordRecordListModel final : public DayListModel {
    Q_OBJECT
public:
    // Drills read per query: two screens of the list.
    static constexpr int PageSize = 64;

    explicit WordRecordListModel(QObject* parent = nullptr);

private:
    struct Page {
        QStringList lines;
    };

    Outcome countItems(const QDate& today, std::vector<qint64>& drills) override;
    void dropPages() override { m_pages.clear(); }
    const QStringList& pageLines(int day, int number) const override;
    // Every drill's line starts with a space.
    bool itemLineCanStartWith(const QString& text) const override { return text.isEmpty() || text.front() == u' '; }

    Outcome readPage(int day, int number, Page& made) const;

    bool m_labelInput = false;
    mutable Pages<Page> m_pages;
};

} // namespace keyflow
