// The records window's page of the Japanese drills: its two lists and their refill.
#include "wordrecordpage.h"

#include "fonts.h"
#include "recordlistview.h"
#include "wordrecordlines.h"
#include "wordrecordlistmodel.h"
#include "wordrecords.h"

#include <QListWidget>

namespace keyflow {

namespace {
    // The summary's usual most lines: the first day, and for each of two inputs its name, two counts,
    // a best or two and the weakest kana. More lines scroll.
    constexpr int SummaryLinesShown = 10;

    void setUpList(QAbstractItemView* list, const char* name)
    {
        list->setObjectName(QLatin1String(name));
        list->setFont(JapaneseFont(FontRole::Gothic, 9.75));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->hide();
    }
} // namespace

WordRecordPage::WordRecordPage(QWidget* window, const QRect& list, const QRect& summaryBand)
    : QObject(window)
{
    m_list = new RecordListView(window);
    setUpList(m_list, "lstWordRecord");
    m_drills = new WordRecordListModel(m_list);
    m_list->setModel(m_drills);
    m_summary = new QListWidget(window);
    setUpList(m_summary, "lstWordSummary");
    m_summary->setUniformItemSizes(true);

    m_summary->ensurePolished();
    m_summary->addItem(QStringLiteral("期間の苦手なかな"));
    const int summaryHeight = SummaryLinesShown * m_summary->sizeHintForRow(0) + 2 * m_summary->frameWidth();
    m_summary->clear();
    const int summaryTop = summaryBand.bottom() + 1 - summaryHeight;
    m_summary->setGeometry(summaryBand.left(), summaryTop, summaryBand.width(), summaryHeight);
    // The gap between the lists is the alphabet page's.
    const int gap = summaryBand.top() - list.bottom() - 1;
    m_list->setGeometry(list.left(), list.top(), list.width(), summaryTop - gap - list.top());

    connect(m_drills, &WordRecordListModel::failed, this, &WordRecordPage::failed);
}

QAbstractItemView* WordRecordPage::list() const
{
    return m_list;
}

void WordRecordPage::setVisible(bool visible)
{
    m_list->setVisible(visible);
    m_summary->setVisible(visible);
}

Outcome WordRecordPage::ShowDays(const QDate& today, int days)
{
    Outcome outcome = m_drills->ShowDays(today, days);
    m_summary->clear();
    if (!outcome.ok())
        return outcome;
    WordSummary summary;
    // With no day listed the period holds no kana.
    outcome = days > 0 ? LoadWordSummary(today.addDays(-(days - 1)), today, summary)
                       : LoadWordSummary(today.addDays(1), today, summary);
    if (outcome.ok())
        m_summary->addItems(WordSummaryLines(summary));
    return outcome;
}

} // namespace keyflow
