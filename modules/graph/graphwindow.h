// The graph window the module builds over the data the program hands it.
#pragma once

#include "graphdata.h"

#include <QDialog>

class QPushButton;
class QStackedWidget;

namespace keyflow {

// The graph window: for the alphabet drills day by day the best time of each drill and the runs,
// and the letter keys by their share of misses and mean time; for the Japanese drills of each input
// (romaji, the kana keys) the kana per minute and the accuracy day by day, and the weakest kana. One
// page each.
class frmGraph : public QDialog {
    Q_OBJECT
public:
    frmGraph(const GraphData& graph, QWidget* parent = nullptr);

private:
    QWidget* buildAlphabetPage(const GraphData& graph);
    QWidget* buildWordsPage(const GraphData& graph);
    void buildWordInput(QWidget* page, const GraphData& graph, const GraphWordInput& input, const QRect& chartRect,
        const QRect& weakestRect);
    void buildCharts(QWidget* page, const GraphData& graph);
    void buildKeys(QWidget* page, const GraphData& graph);
    void showPage(int page);

    QStackedWidget* m_pages = nullptr;
    QPushButton* m_cmdPage = nullptr;
    QString m_wordsCaption;
};

} // namespace keyflow
