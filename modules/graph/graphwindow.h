#pragma once

#include "graphdata.h"

#include <QDialog>

namespace keyflow {

// The graph window: day by day the best time of each drill and the runs, and the letter keys by
// their miss rate and mean time.
class frmGraph : public QDialog {
    Q_OBJECT
public:
    frmGraph(const GraphData& graph, QWidget* parent = nullptr);

private:
    void buildCharts(const GraphData& graph);
    void buildKeys(const GraphData& graph);
};

} // namespace keyflow
