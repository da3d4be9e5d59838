#pragma once

#include "outcome.h"

#include <QDate>
#include <QObject>
#include <QRect>

class QAbstractItemView;
class QListWidget;
class QWidget;

namespace keyflow {

class RecordListView;
class WordRecordListModel;

// The records window's page of the Japanese drills: the listed days with each day's drills above,
// the summary below, in the column where the alphabet page's lists stand.
class WordRecordPage final : public QObject {
    Q_OBJECT
public:
    // Lays the two lists out on the window, hidden, where the alphabet page's `list` and `summary`
    // stand: the summary as tall as its usual lines need, ending where the alphabet's ends, the days
    // above it.
    WordRecordPage(QWidget* window, const QRect& list, const QRect& summary);

    // Lists `days` days counted back from today (none for 0 or less), the summary with the kana of
    // those days.
    Outcome ShowDays(const QDate& today, int days);

    void setVisible(bool visible);
    QAbstractItemView* list() const;
    QListWidget* summary() const { return m_summary; }

signals:
    // The list could not read a page while it was painted.
    void failed(const Outcome& outcome);

private:
    RecordListView* m_list = nullptr;
    WordRecordListModel* m_drills = nullptr;
    QListWidget* m_summary = nullptr;
};

} // namespace keyflow
