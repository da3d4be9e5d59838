// The records list's view: one column of lines of one height.
#include "recordlistview.h"

#include <QEvent>
#include <QHeaderView>

namespace keyflow {

RecordListView::RecordListView(QWidget* parent)
    : QTableView(parent)
{
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    // Fixed rows take the default section size, so fitRowHeight() alone decides their height.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // The Tab key leaves the list, as it leaves any list box.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fitRowHeight();
}

void RecordListView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowHeight();
}

QModelIndex RecordListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QAbstractItemModel* lines = model();
    // With no rows the last row would be -1, so the base class answers.
    if (!lines || lines->rowCount() == 0)
        return QTableView::moveCursor(cursorAction, modifiers);
    switch (cursorAction) {
    case MoveHome:
        // QTableView's plain Home would stay in the current row.
        return lines->index(0, 0);
    case MoveEnd:
        return lines->index(lines->rowCount() - 1, 0);
    case MoveLeft:
    case MoveRight:
    case MoveNext:
    case MovePrevious:
        // With one column there is nowhere sideways to go, so the current line stays.
        return currentIndex();
    default:
        return QTableView::moveCursor(cursorAction, modifiers);
    }
}

void RecordListView::fitRowHeight()
{
    // The height a list view gives a line of this font.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("2024/05/07(火)");
    const QSize size = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
    // Lowered first, so that the header's own minimum cannot exceed the measured height.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(size.height());
}

} // namespace keyflow
