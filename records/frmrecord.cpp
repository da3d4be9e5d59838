#include "frmrecord.h"

#include "clock.h"
#include "fonts.h"
#include "graphmodule.h"
#include "keystats.h"
#include "messages.h"
#include "recordlines.h"
#include "recordstore.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace keyflow {

namespace {
    // The pointer shows that the window is busy for as long as a refill runs.
    class WaitCursor {
    public:
        WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;
    };

    QListWidget* addList(QWidget* parent, const char* name, const QRect& rect)
    {
        auto* list = new QListWidget(parent);
        list->setObjectName(QLatin1String(name));
        list->setGeometry(rect);
        list->setFont(JapaneseFont(FontRole::Gothic, 9.75));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSortingEnabled(false);
        // Every line has the font's height; without this a long listing is measured line by line.
        list->setUniformItemSizes(true);
        return list;
    }

    QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption, const QRect& rect)
    {
        auto* button = new QPushButton(caption, parent);
        button->setObjectName(name);
        button->setGeometry(rect);
        return button;
    }
} // namespace

frmRecord::frmRecord(const Clock& clock, QWidget* parent)
    : QDialog(parent)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("frmRecord"));
    setWindowTitle(QStringLiteral(" 記録"));
    resize(446, 594);

    m_lstRecord = addList(this, "lstRecord", QRect(104, 8, 269, 498));
    m_lstSummary = addList(this, "lstSummary", QRect(104, 508, 273, 82));
    m_cmdClose = addButton(this, QStringLiteral("cmdClose"), QStringLiteral("閉じる(&C)"), QRect(376, 8, 65, 28));

    m_cmdGraph = addButton(this, QStringLiteral("cmdGraph"), QStringLiteral("グラフ(&G)"), QRect(376, 40, 65, 28));

    m_Frame1 = new QGroupBox(QStringLiteral("期間"), this);
    m_Frame1->setObjectName(QStringLiteral("Frame1"));
    m_Frame1->setGeometry(4, 4, 93, 69);
    m_cmdInc[1] = addButton(m_Frame1, QStringLiteral("cmdInc_1"), QStringLiteral(">"), QRect(36, 44, 21, 17));
    m_cmdInc[0] = addButton(m_Frame1, QStringLiteral("cmdInc_0"), QStringLiteral("<"), QRect(12, 44, 21, 17));
    m_txtWeekNum = new QLineEdit(QStringLiteral("1"), m_Frame1);
    m_txtWeekNum->setObjectName(QStringLiteral("txtWeekNum"));
    m_txtWeekNum->setGeometry(12, 20, 41, 21);
    m_txtWeekNum->setFont(JapaneseFont(FontRole::Gothic, 12));
    m_Label1 = new QLabel(QStringLiteral("週分"), m_Frame1);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setGeometry(56, 24, 29, 13);

    setTabOrder(m_lstRecord, m_lstSummary);
    setTabOrder(m_lstSummary, m_cmdClose);
    setTabOrder(m_cmdClose, m_cmdInc[1]);
    setTabOrder(m_cmdInc[1], m_cmdInc[0]);
    setTabOrder(m_cmdInc[0], m_txtWeekNum);
    setTabOrder(m_cmdClose, m_cmdGraph);

    for (int index = 0; index < 2; ++index)
        connect(m_cmdInc[index], &QPushButton::clicked, this, [this, index] { cmdInc_Click(index); });
    connect(m_cmdClose, &QPushButton::clicked, this, &frmRecord::cmdClose_Click);
    connect(m_cmdGraph, &QPushButton::clicked, this, &frmRecord::cmdGraph_Click);
}

void frmRecord::Activate()
{
    ShowRecordWeeks(m_txtWeekNum->text());
    m_cmdClose->setFocus();
}

void frmRecord::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window is no new opening.
    if (!event->spontaneous())
        Activate();
}

void frmRecord::cmdInc_Click(int index)
{
    m_txtWeekNum->setText(SteppedWeekText(m_txtWeekNum->text(), index));
    ShowRecordWeeks(m_txtWeekNum->text());
}

void frmRecord::cmdClose_Click()
{
    close();
}

void frmRecord::cmdGraph_Click()
{
    QString errorText;
    const GraphFactory factory = LoadGraphModule(errorText);
    if (!factory) {
        // The records go on without the graph.
        m_cmdGraph->setText(QStringLiteral("グラフなし"));
        m_cmdGraph->setToolTip(
            QStringLiteral("グラフを表示できません（グラフのモジュールを読み込めません）: ") + errorText);
        m_cmdGraph->setEnabled(false);
        return;
    }
    GraphData graph;
    {
        const WaitCursor wait;
        const QDate today = m_clock.now().date();
        const QString loaded
            = LoadGraphData(today.addDays(-std::max(-1, GraphLastDayIndex(m_txtWeekNum->text()))), today, graph);
        if (!loaded.isEmpty())
            MessageAndEnd(loaded);
    }
    graph.textFont = JapaneseFont(FontRole::Gothic, 9.75);
    graph.captionFont = m_cmdClose->font();
    delete m_graph;
    m_graph = factory(graph, this);
    if (!m_graph)
        return;
    m_graph->setAttribute(Qt::WA_DeleteOnClose, false);
    m_graph->setWindowModality(Qt::ApplicationModal);
    m_graph->open();
}

void frmRecord::ShowRecordWeeks(const QString& weekText)
{
    const WaitCursor wait;

    m_lstRecord->clear();
    const int last = LastDayIndex(weekText);
    const QDate today = m_clock.now().date();
    QStringList listed;
    QStringList rows;
    QStringList lines;
    for (int i = 0; i <= last; ++i) {
        const QDate day = today.addDays(-i);
        listed.append(DayHeading(day));
        GetDayRecords(YmdText(day), rows);
        FormatDayRows(rows, lines);
        listed.append(lines.mid(1));
    }
    m_lstRecord->addItems(listed);

    m_lstSummary->clear();
    const QString first = GetFirstRecordDate();
    if (first.isEmpty()) {
        m_lstSummary->addItem(NoRecordsLine());
        return;
    }
    m_lstSummary->addItem(FirstDateLine(first));
    for (const auto& target : { QStringLiteral("A-P"), QStringLiteral("Q-Z"), QStringLiteral("A-Z") })
        m_lstSummary->addItem(CountLine(target, CountTargetRecords(target)));
    const QString best = GetBestAZSeconds();
    if (!best.isEmpty())
        m_lstSummary->addItem(BestTimeLine(best, GetBestAZDate(best)));
}

} // namespace keyflow
