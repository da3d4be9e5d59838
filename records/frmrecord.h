// The records window frmRecord.
#pragma once

#include <QDialog>

#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace keyflow {

class Clock;
class ExportDialogs;
class RecordListModel;
class RecordListView;
class WordRecordPage;

// The records window: the chosen number of weeks day by day, and a summary of the whole history.
class frmRecord : public QDialog {
    Q_OBJECT
public:
    explicit frmRecord(const Clock& clock, QWidget* parent = nullptr);

    // The graph window of the weeks txtWeekNum lists, open over this window; null before the first.
    QDialog* graphWindow() const { return m_graph; }

    // Fills both lists and puts the focus on the close button; runs when the window is shown.
    void Activate();

    // The alphabet drills' page (0), the window's first, or the Japanese drills' page (1).
    int page() const { return m_page; }

    // The dialogs of the export; the window's own Qt dialogs unless set.
    void setExportDialogs(ExportDialogs* dialogs);

protected:
    void showEvent(QShowEvent* event) override;
    // The Delete key in the list deletes the current run.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdInc_Click(int index);
    void cmdClose_Click();
    void cmdExport_Click();
    void cmdGraph_Click();
    void ShowRecordWeeks(const QString& weekText);
    // Refills the page shown for the weeks of txtWeekNum.
    void showWeeks();
    // Shows the page of the alphabet drills (0) or of the Japanese drills (1), listing the weeks.
    void showPage(int page);
    void ShowWordWeeks(const QString& weekText);
    // Deletes the run of the current line, after asking.
    void deleteCurrentRun();

    const Clock& m_clock;
    RecordListView* m_lstRecord = nullptr;
    RecordListModel* m_records = nullptr;
    QListWidget* m_lstSummary = nullptr;
    QPushButton* m_cmdClose = nullptr;
    QPushButton* m_cmdGraph = nullptr;
    QGroupBox* m_Frame1 = nullptr;
    std::array<QPushButton*, 2> m_cmdInc {};
    QLineEdit* m_txtWeekNum = nullptr;
    QLabel* m_Label1 = nullptr;
    QPushButton* m_cmdExport = nullptr;
    ExportDialogs* m_exportDialogs = nullptr;
    QDialog* m_graph = nullptr;
    QAction* m_actDelete = nullptr;
    // The choice of page, reached by its access keys; the Tab key passes it by, so that the window's
    // Tab order is the alphabet page's whichever page shows.
    QGroupBox* m_Frame2 = nullptr;
    std::array<QRadioButton*, 2> m_optPage {};
    // Made the first time it is shown.
    WordRecordPage* m_wordPage = nullptr;
    int m_page = 0;
};

} // namespace keyflow
