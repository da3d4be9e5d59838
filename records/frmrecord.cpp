// The records window frmRecord: its controls, its lists, the summary, the export and the graph button.
#include "frmrecord.h"

#include "appinfo.h"
#include "clock.h"
#include "csvexport.h"
#include "drills.h"
#include "exportdialogs.h"
#include "fonts.h"
#include "graphbuilder.h"
#include "graphmodule.h"
#include "messages.h"
#include "recordlines.h"
#include "recordlistmodel.h"
#include "recordlistview.h"
#include "recordstore.h"
#include "runs.h"
#include "text.h"
#include "wordrecordpage.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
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

    template <typename List> List* addList(QWidget* parent, const char* name, const QRect& rect)
    {
        auto* list = new List(parent);
        list->setObjectName(QLatin1String(name));
        list->setGeometry(rect);
        list->setFont(JapaneseFont(FontRole::Gothic, 9.75));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        return list;
    }

    QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption, const QRect& rect)
    {
        auto* button = new QPushButton(caption, parent);
        button->setObjectName(name);
        button->setGeometry(rect);
        // No button is pressed by a Return meant for another control.
        button->setAutoDefault(false);
        return button;
    }

    // The week box: Return lists the weeks as typed (returnPressed) and goes no further, so that it
    // never reaches a button of the window.
    class WeekBox final : public QLineEdit {
    public:
        using QLineEdit::QLineEdit;

    protected:
        void keyPressEvent(QKeyEvent* event) override
        {
            QLineEdit::keyPressEvent(event);
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                event->accept();
        }
    };

    // The summary's most lines: the first date, three counts and the best time.
    constexpr int SummaryLines = 5;

    // The height that shows the list's most lines without a scroll bar in its font.
    int heightForLines(QListWidget* list, int lines)
    {
        list->ensurePolished();
        list->addItem(QStringLiteral("A-Zの最短記録"));
        const int line = list->sizeHintForRow(0);
        list->clear();
        return lines * line + 2 * list->frameWidth();
    }
} // namespace

frmRecord::frmRecord(const Clock& clock, QWidget* parent)
    : QDialog(parent)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("frmRecord"));
    setWindowTitle(QStringLiteral(" 記録"));
    resize(446, 594);

    // The days and their runs come from a model that makes the lines shown; the summary's few lines
    // are items.
    m_lstRecord = addList<RecordListView>(this, "lstRecord", QRect(104, 8, 269, 498));
    m_records = new RecordListModel(m_lstRecord);
    m_lstRecord->setModel(m_records);
    // A run the learner selects can be deleted, by the Delete key or from the list's menu.
    m_actDelete = new QAction(QStringLiteral("この記録を削除(&D)"), m_lstRecord);
    m_actDelete->setObjectName(QStringLiteral("actDeleteRun"));
    m_lstRecord->addAction(m_actDelete);
    m_lstRecord->installEventFilter(this);
    m_lstRecord->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_lstSummary = addList<QListWidget>(this, "lstSummary", QRect(104, 508, 273, 82));
    m_lstSummary->setSortingEnabled(false);
    // Every line has the font's height; without this a long listing is measured line by line.
    m_lstSummary->setUniformItemSizes(true);
    // A font with taller lines than the designed one: the summary grows downwards, and the window
    // with it, so that every line shows.
    const int grow = heightForLines(m_lstSummary, SummaryLines) - m_lstSummary->height();
    if (grow > 0) {
        m_lstSummary->resize(m_lstSummary->width(), m_lstSummary->height() + grow);
        resize(width(), height() + grow);
    }
    m_cmdClose = addButton(this, QStringLiteral("cmdClose"), QStringLiteral("閉じる(&C)"), QRect(376, 8, 65, 28));

    m_cmdGraph = addButton(this, QStringLiteral("cmdGraph"), QStringLiteral("グラフ(&G)"), QRect(376, 40, 65, 28));
    m_cmdExport = addButton(this, QStringLiteral("cmdExport"), QStringLiteral("書き出し(&X)"), QRect(376, 72, 65, 28));

    m_Frame1 = new QGroupBox(QStringLiteral("期間"), this);
    m_Frame1->setObjectName(QStringLiteral("Frame1"));
    m_Frame1->setGeometry(4, 4, 93, 69);
    m_cmdInc[1] = addButton(m_Frame1, QStringLiteral("cmdInc_1"), QStringLiteral(">"), QRect(36, 44, 21, 17));
    m_cmdInc[0] = addButton(m_Frame1, QStringLiteral("cmdInc_0"), QStringLiteral("<"), QRect(12, 44, 21, 17));
    m_txtWeekNum = new WeekBox(QStringLiteral("1"), m_Frame1);
    m_txtWeekNum->setObjectName(QStringLiteral("txtWeekNum"));
    m_txtWeekNum->setGeometry(12, 20, 41, 21);
    m_txtWeekNum->setFont(JapaneseFont(FontRole::Gothic, 12));
    m_Label1 = new QLabel(QStringLiteral("週分"), m_Frame1);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setGeometry(56, 24, 29, 13);

    setTabOrder(m_lstRecord, m_lstSummary);
    setTabOrder(m_lstSummary, m_cmdClose);
    setTabOrder(m_cmdClose, m_cmdGraph);
    setTabOrder(m_cmdGraph, m_cmdExport);
    setTabOrder(m_cmdExport, m_cmdInc[1]);
    setTabOrder(m_cmdInc[1], m_cmdInc[0]);
    setTabOrder(m_cmdInc[0], m_txtWeekNum);

    // Below the period: which drills the lists show.
    m_Frame2 = new QGroupBox(QStringLiteral("練習"), this);
    m_Frame2->setObjectName(QStringLiteral("Frame2"));
    m_Frame2->setGeometry(4, 80, 93, 64);
    const std::array<QString, 2> pages { QStringLiteral("英字(&E)"), QStringLiteral("日本語(&J)") };
    for (int index = 0; index < 2; ++index) {
        m_optPage[index] = new QRadioButton(pages[index], m_Frame2);
        m_optPage[index]->setObjectName(QStringLiteral("optPage_%1").arg(index));
        m_optPage[index]->setGeometry(12, 20 + 20 * index, 77, 18);
        m_optPage[index]->setFocusPolicy(Qt::NoFocus);
    }
    m_optPage[0]->setChecked(true);

    for (int index = 0; index < 2; ++index)
        connect(m_cmdInc[index], &QPushButton::clicked, this, [this, index] { cmdInc_Click(index); });
    connect(m_cmdClose, &QPushButton::clicked, this, &frmRecord::cmdClose_Click);
    connect(m_txtWeekNum, &QLineEdit::returnPressed, this, &frmRecord::showWeeks);
    for (int index = 0; index < 2; ++index) {
        connect(m_optPage[index], &QRadioButton::toggled, this, [this, index](bool on) {
            if (on)
                showPage(index);
        });
    }
    connect(m_cmdGraph, &QPushButton::clicked, this, &frmRecord::cmdGraph_Click);
    connect(m_cmdExport, &QPushButton::clicked, this, &frmRecord::cmdExport_Click);
    connect(m_actDelete, &QAction::triggered, this, &frmRecord::deleteCurrentRun);
    connect(
        m_records, &RecordListModel::failed, this, [](const Outcome& outcome) { MessageAndEnd(outcome.errorText); });
}

void frmRecord::setExportDialogs(ExportDialogs* dialogs)
{
    m_exportDialogs = dialogs;
}

void frmRecord::Activate()
{
    showWeeks();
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
    showWeeks();
}

void frmRecord::showWeeks()
{
    if (m_page == 1)
        ShowWordWeeks(m_txtWeekNum->text());
    else
        ShowRecordWeeks(m_txtWeekNum->text());
}

void frmRecord::showPage(int page)
{
    if (page == m_page)
        return;
    if (!m_wordPage) {
        // The summary's band runs from the period's left edge to the buttons' right edge.
        const QRect band(QPoint(m_Frame1->x(), m_lstSummary->y()),
            QPoint(m_cmdClose->geometry().right(), m_lstSummary->geometry().bottom()));
        m_wordPage = new WordRecordPage(this, m_lstRecord->geometry(), band);
        // The drills' lists follow the summary in the Tab order, as the alphabet's lists come first.
        setTabOrder(m_lstSummary, m_wordPage->list());
        setTabOrder(m_wordPage->list(), m_wordPage->summary());
        setTabOrder(m_wordPage->summary(), m_cmdClose);
        connect(m_wordPage, &WordRecordPage::failed, this,
            [](const Outcome& outcome) { MessageAndEnd(outcome.errorText); });
    }
    // A list that had the focus hands it to its counterpart on the other page.
    const std::array<QWidget*, 2> lists { m_lstRecord, m_wordPage->list() };
    const std::array<QWidget*, 2> summaries { m_lstSummary, m_wordPage->summary() };
    const QWidget* focused = focusWidget();
    m_page = page;
    showWeeks();
    lists[page]->show();
    summaries[page]->show();
    lists[1 - page]->hide();
    summaries[1 - page]->hide();
    if (focused == lists[1 - page])
        lists[page]->setFocus();
    else if (focused == summaries[1 - page])
        summaries[page]->setFocus();
}

void frmRecord::cmdClose_Click()
{
    close();
}

void frmRecord::cmdExport_Click()
{
    static BoxExportDialogs boxes;
    ExportDialogs& dialogs = m_exportDialogs ? *m_exportDialogs : boxes;
    // Both files are asked about at once; a learner who keeps them chooses another name.
    QString path = DefaultExportPath(m_clock.now().date(), QDir::homePath());
    for (;;) {
        path = dialogs.askSavePath(this, path);
        if (path.isEmpty())
            return;
        const QStringList existing = ExistingExportFiles(path);
        if (existing.isEmpty() || dialogs.askReplace(this, existing))
            break;
    }
    Outcome written;
    {
        const WaitCursor wait;
        written = ExportHistoryCsv(path);
    }
    if (!written.ok())
        dialogs.tellFailure(this, written.errorText);
    else
        dialogs.tellWritten(this, ExportFiles(path));
}

void frmRecord::cmdGraph_Click()
{
    GraphFactory factory = nullptr;
    if (const Outcome loaded = LoadGraphModule(factory); !loaded.ok()) {
        // The records go on without the graph.
        m_cmdGraph->setText(QStringLiteral("グラフなし"));
        m_cmdGraph->setToolTip(
            QStringLiteral("グラフを表示できません（グラフのモジュールを読み込めません）: ") + loaded.errorText);
        m_cmdGraph->setEnabled(false);
        return;
    }
    GraphData graph;
    {
        const WaitCursor wait;
        const QDate today = m_clock.now().date();
        GraphNumbers numbers;
        const Outcome loaded
            = LoadGraphNumbers(today.addDays(-std::max(-1, GraphLastDayIndex(m_txtWeekNum->text()))), today, numbers);
        if (!loaded.ok())
            MessageAndEnd(loaded.errorText);
        graph = BuildGraphData(numbers);
    }
    graph.wordsPageFirst = m_page == 1;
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

bool frmRecord::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lstRecord && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteCurrentRun();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmRecord::deleteCurrentRun()
{
    const int row = m_lstRecord->currentIndex().row();
    const qint64 rowId = m_records->runRowId(row);
    if (rowId < 0)
        return;
    // The run is named by its day and its line.
    int heading = row;
    while (heading > 0 && m_records->runRowId(heading) >= 0)
        --heading;
    const QString title = QString::fromLatin1(AppTitle);
    const QString question = QStringLiteral("この記録を削除しますか？") + CrLf + CrLf + m_records->line(heading)
        + QStringLiteral(" ") + m_records->line(row).trimmed() + CrLf + CrLf
        + QStringLiteral("文字ごとの記録も一緒に削除します。元に戻すことはできません。");
    if (!messageService().askYesNo(this, question, title, QStringLiteral("削除する")))
        return;
    const Outcome deleted = DeletePracticeRun(rowId);
    if (!deleted.ok())
        messageService().show(
            this, QStringLiteral("記録を削除できませんでした。") + CrLf + CrLf + deleted.errorText, title);
    ShowRecordWeeks(m_txtWeekNum->text());
    // The line that took the deleted one's place is the current one.
    m_lstRecord->setCurrentIndex(m_records->index(std::min(row, m_records->rowCount() - 1)));
}

void frmRecord::ShowWordWeeks(const QString& weekText)
{
    const WaitCursor wait;
    const Outcome outcome = m_wordPage->ShowDays(m_clock.now().date(), LastDayIndex(weekText) + 1);
    if (!outcome.ok())
        MessageAndEnd(outcome.errorText);
}

void frmRecord::ShowRecordWeeks(const QString& weekText)
{
    const WaitCursor wait;

    // A failure of the store ends the program with its message.
    const auto answered = [](const Outcome& outcome) {
        if (!outcome.ok())
            MessageAndEnd(outcome.errorText);
    };
    const int last = LastDayIndex(weekText);
    answered(m_records->ShowDays(m_clock.now().date(), last + 1));

    m_lstSummary->clear();
    QString first;
    answered(GetFirstRecordDate(first));
    if (first.isEmpty()) {
        m_lstSummary->addItem(NoRecordsLine());
        return;
    }
    m_lstSummary->addItem(FirstDateLine(first));
    for (int drill = 0; drill < DrillCount; ++drill) {
        QString count;
        answered(CountTargetRecords(TargetOf(drill), count));
        m_lstSummary->addItem(CountLine(TargetOf(drill), count));
    }
    QString best;
    answered(GetBestAZSeconds(best));
    if (!best.isEmpty()) {
        QString bestDay;
        answered(GetBestAZDate(best, bestDay));
        m_lstSummary->addItem(BestTimeLine(best, bestDay));
    }
}

} // namespace keyflow
