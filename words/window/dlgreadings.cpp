// The readings dialog: the tree of sentences and words, moving to the next unread word, saving.
#include "dlgreadings.h"

#include "fonts.h"
#include "messages.h"
#include "readingsmodel.h"
#include "textsave.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace keyflow {

namespace {
    const QString Title = QStringLiteral(" 読みの確認");
    // A text up to this many lines opens with every sentence's words shown; a longer one with only
    // those of the sentences that need a reading.
    constexpr int OpenAllLines = 50;
    // The most sentences opened at the start, counting only those really expanded. It matters for
    // long texts only, as a text within OpenAllLines never reaches it.
    constexpr int OpenUnreadLines = 200;
} // namespace

dlgReadings::dlgReadings(
    QString yomiPath, QString textName, YomiFile file, OpenReader openReader, MessageService& messages, QWidget* parent)
    : QDialog(parent)
    , m_yomiPath(std::move(yomiPath))
    , m_textName(std::move(textName))
    , m_messages(messages)
{
    setObjectName(QStringLiteral("dlgReadings"));
    setWindowTitle(Title);
    setFont(JapaneseFont(FontRole::PGothic, 10));
    resize(760, 520);

    // The model takes over the readings and the reader's opener; from here on the edited readings
    // exist only in it, and cmdSave_Click gets them back through file().
    m_model = new ReadingsModel(std::move(file), std::move(openReader), this);

    auto* lblHelp
        = new QLabel(QStringLiteral("文ごとの言葉と読みです。読みは、よみの欄を選んで入力すると書き換えられます"
                                    "（ダブルクリックか F2 でも）。赤い「読みなし」の言葉には読みを入れてください。"),
            this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setWordWrap(true);

    m_tvwReadings = new QTreeView(this);
    m_tvwReadings->setObjectName(QStringLiteral("tvwReadings"));
    m_tvwReadings->setModel(m_model);
    m_tvwReadings->setUniformRowHeights(true);
    m_tvwReadings->setAlternatingRowColors(true);
    // Single cells are selected rather than rows, since the current cell is where typing starts an
    // edit and where the search for the next unread word begins.
    m_tvwReadings->setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed lets the learner type straight over a reading; the other triggers are the
    // double click and F2 that the help text names, and a click on a selected cell.
    m_tvwReadings->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // A stretched last section would override the mark column's own mode, which keeps it as narrow
    // as its contents.
    m_tvwReadings->header()->setStretchLastSection(false);
    m_tvwReadings->header()->setSectionResizeMode(ReadingsModel::SurfaceColumn, QHeaderView::Stretch);
    m_tvwReadings->header()->setSectionResizeMode(ReadingsModel::ReadingColumn, QHeaderView::Stretch);
    m_tvwReadings->header()->setSectionResizeMode(ReadingsModel::MarkColumn, QHeaderView::ResizeToContents);

    m_lblUnread = new QLabel(this);
    m_lblUnread->setObjectName(QStringLiteral("lblUnread"));
    m_lblNotice = new QLabel(this);
    m_lblNotice->setObjectName(QStringLiteral("lblNotice"));
    m_lblNotice->setWordWrap(true);
    m_lblNotice->setVisible(false);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    m_cmdNext = new QPushButton(QStringLiteral("次の読みなし(&N)"), this);
    m_cmdNext->setObjectName(QStringLiteral("cmdNext"));
    // The role only places the button. The box's accepted signal is not connected, so the dialog
    // is accepted only through cmdSave_Click, once the file is written.
    m_cmdSave = buttons->addButton(QStringLiteral("保存(&S)"), QDialogButtonBox::AcceptRole);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdCancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Return ends typing a reading, never saves the dialog by the way.
    for (QPushButton* button : { m_cmdNext, m_cmdSave, m_cmdCancel })
        button->setAutoDefault(false);
    connect(m_cmdNext, &QPushButton::clicked, this, &dlgReadings::cmdNext_Click);
    connect(m_cmdSave, &QPushButton::clicked, this, &dlgReadings::cmdSave_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &dlgReadings::reject);
    connect(m_model, &ReadingsModel::unreadLinesChanged, this, &dlgReadings::showUnreadCount);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHelp);
    layout->addWidget(m_tvwReadings, 1);
    layout->addWidget(m_lblNotice);
    auto* unreadRow = new QHBoxLayout;
    unreadRow->addWidget(m_lblUnread, 1);
    unreadRow->addWidget(m_cmdNext);
    layout->addLayout(unreadRow);
    layout->addWidget(buttons);

    const int lines = m_model->rowCount();
    int opened = 0;
    // Top-level rows are sentences and their children the words. With 40 sentences all are opened;
    // with 80, of which 5 have a mark, those 5 are; the loop stops once OpenUnreadLines are open.
    for (int row = 0; row < lines && opened < OpenUnreadLines; ++row) {
        const QModelIndex line = m_model->index(row, 0);
        if (lines <= OpenAllLines
            || !m_model->data(line.siblingAtColumn(ReadingsModel::MarkColumn)).toString().isEmpty()) {
            m_tvwReadings->expand(line);
            ++opened;
        }
    }
    // The first line's words are found now, so that a reader missing is said at once.
    if (lines > 0)
        m_model->rowCount(m_model->index(0, 0));
    // An invalid index starts the search from the beginning. Where no word is unread, the first
    // sentence's reading becomes the current cell.
    const QModelIndex first = m_model->nextUnread({});
    m_tvwReadings->setCurrentIndex(first.isValid() ? first : m_model->index(0, ReadingsModel::ReadingColumn));
    // Asked only after the first sentence's words were fetched above, as an error in opening the
    // reader may not be known before that.
    if (const QString error = m_model->readerError(); !error.isEmpty()) {
        m_lblNotice->setText(error + QStringLiteral("\n文ごとに読みを書き換えてください。"));
        m_lblNotice->setVisible(true);
    }
    showUnreadCount(m_model->unreadLines());
    m_tvwReadings->setFocus();
}

// The count is of sentences with an unread word, not of the words. It is called by the model's
// signal and once by the constructor for the first display.
void dlgReadings::showUnreadCount(int count)
{
    m_lblUnread->setText(count > 0 ? QStringLiteral("読みのない言葉がある文: %1").arg(count)
                                   : QStringLiteral("すべての言葉に読みがあります。"));
    m_cmdNext->setEnabled(count > 0);
}

void dlgReadings::cmdNext_Click()
{
    // The search goes on from the current cell, so pressing the button again and again walks
    // through the unread words.
    const QModelIndex next = m_model->nextUnread(m_tvwReadings->currentIndex());
    if (!next.isValid())
        return;
    // The word's sentence may still be collapsed, and a cell inside it could not be seen or edited
    // until it is opened.
    m_tvwReadings->expand(next.parent());
    m_tvwReadings->setCurrentIndex(next);
    m_tvwReadings->scrollTo(next);
    m_tvwReadings->setFocus();
}

void dlgReadings::cmdSave_Click()
{
    QString error;
    // Where writing fails the dialog stays open and the model keeps the changes, so the learner
    // can try again.
    if (!WriteFileAtomically(m_yomiPath, FormatYomiFile(m_model->file(), m_textName), error)) {
        m_messages.show(this, error, Title);
        return;
    }
    QDialog::accept();
}

// Escape and the window's close button also arrive here through QDialog, so they ask the same
// question as キャンセル. Returning without calling the base keeps the dialog open.
void dlgReadings::reject()
{
    // The question is put only where something was changed; an untouched dialog closes at once.
    if (m_model->modified()
        && !m_messages.askYesNo(
            this, QStringLiteral("書き換えた読みを保存せずに閉じますか？"), Title, QStringLiteral("閉じる")))
        return;
    QDialog::reject();
}

} // namespace keyflow
