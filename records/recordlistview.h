// The records list's view, a table of lines of one height.
#pragma once

#include <QTableView>

namespace keyflow {

// A list box of lines of one height: a one-column table without headers or grid, whose rows are laid
// out at once however many there are, where a list view walks every row to place it.
class RecordListView final : public QTableView {
    Q_OBJECT
public:
    explicit RecordListView(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    // Home and End go to the first and the last line, as in a list box.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void fitRowHeight();
};

} // namespace keyflow
