// The records window's page of the Japanese drills: its list and its summary.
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

// The records window's page of the Japanese drills: the listed days with each day's drills where the
// alphabet page lists its runs, the summary below them across the window, since its lines are
// longer than the alphabet's.
class WordRecordPage final : public QObject {
    Q_OBJECT
public:
    // Lays the two lists out on the window, hidden: the summary across `summaryBand` at its bottom,
    // as tall as its usual lines need; the days where the alphabet page's `list` stands, down to the
    // summary.
    WordRecordPage(QWidget* window, const QRect& list, const QRect& summaryBand);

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
