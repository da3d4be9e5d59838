// The dialog that adds a learner's text: its controls and the saving.
#include "dlgtextadd.h"

#include "fonts.h"
#include "messages.h"
#include "textfile.h"
#include "textsave.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace keyflow {

namespace {
    const QString TextAddTitle = QStringLiteral(" 文章の追加");

    // The text box: a paste is plain text, and one too large to save is refused at once rather
    // than taken in first.
    class TextBox final : public QPlainTextEdit {
    public:
        TextBox(std::function<void()> tooLarge, QWidget* parent)
            : QPlainTextEdit(parent)
            , m_tooLarge(std::move(tooLarge))
        {
        }

    protected:
        // Qt calls this for a paste and for text dropped on the box, but not for typed keys; text
        // typed past the limit is stopped by SaveText.
        void insertFromMimeData(const QMimeData* source) override
        {
            // This counts UTF-16 units, while SaveText counts UTF-8 bytes. A kana is one unit but
            // three bytes, so a paste accepted here can still be refused on saving.
            if (source->hasText() && source->text().size() > MaxTextBytes) {
                m_tooLarge();
                return;
            }
            QPlainTextEdit::insertFromMimeData(source);
        }

    private:
        std::function<void()> m_tooLarge;
    };
} // namespace

dlgTextAdd::dlgTextAdd(QString textsFolder, MessageService& messages, QWidget* parent)
    : QDialog(parent)
    , m_textsFolder(std::move(textsFolder))
    , m_messages(messages)
{
    setObjectName(QStringLiteral("dlgTextAdd"));
    setWindowTitle(TextAddTitle);
    setFont(JapaneseFont(FontRole::PGothic, 10));
    resize(600, 440);

    auto* lblHelp = new QLabel(
        QStringLiteral("練習したい文章を貼り付ける（Ctrl+V）か入力して、名前を付けて保存してください。"), this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setWordWrap(true);
    auto* lblText = new QLabel(QStringLiteral("文章(&B):"), this);
    lblText->setObjectName(QStringLiteral("lblText"));
    // The callback uses the dialog through `this`; the box is the dialog's child, so it does not
    // outlive it.
    m_txtText = new TextBox(
        [this] {
            m_messages.show(this, QStringLiteral("貼り付ける文章が大きすぎます（%1 MB まで）。").arg(MaxTextMegabytes),
                TextAddTitle);
        },
        this);
    m_txtText->setObjectName(QStringLiteral("txtText"));
    // Tab leads on to the name instead of putting a tab into the text; tabs in pasted text are
    // kept.
    m_txtText->setTabChangesFocus(true);
    lblText->setBuddy(m_txtText);
    auto* lblName = new QLabel(QStringLiteral("名前(&N):"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    m_txtName = new QLineEdit(this);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setPlaceholderText(QStringLiteral("例: 夏の日記"));
    lblName->setBuddy(m_txtName);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    m_cmdSave = buttons->addButton(QStringLiteral("保存(&S)"), QDialogButtonBox::AcceptRole);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdCancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Return in the name field saves, while in the text box it starts a new line.
    m_cmdSave->setDefault(true);
    connect(m_cmdSave, &QPushButton::clicked, this, &dlgTextAdd::cmdSave_Click);
    // Leaving this way drops the text without a question, and savedPath stays empty.
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblHelp, 0, 0, 1, 2);
    layout->addWidget(lblText, 1, 0, Qt::AlignTop);
    layout->addWidget(m_txtText, 1, 1);
    layout->addWidget(lblName, 2, 0);
    layout->addWidget(m_txtName, 2, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);
    m_txtText->setFocus();
}

void dlgTextAdd::cmdSave_Click()
{
    const QString text = m_txtText->toPlainText();
    // SaveText refuses an empty text and a bad name as well; checking here first lets the focus go
    // to the field that needs correcting.
    if (text.trimmed().isEmpty()) {
        m_messages.show(this, QStringLiteral("文章を入れてください。"), TextAddTitle);
        m_txtText->setFocus();
        return;
    }
    if (const QString problem = TextNameProblem(m_txtName->text()); !problem.isEmpty()) {
        m_messages.show(this, problem, TextAddTitle);
        m_txtName->setFocus();
        return;
    }
    // The first try never replaces anything. Only a NameTaken result and the learner's yes lead to
    // the second call with `replace` set.
    TextSave save = SaveText(m_textsFolder, m_txtName->text(), text, false);
    if (save.result == TextSaveResult::NameTaken) {
        // The question shows the name as it is saved: "日記.txt" typed in the field is asked about
        // as 「日記」.
        const QString question
            = QStringLiteral("「%1」という名前の文章はもうあります。置き換えますか？").arg(TextName(m_txtName->text()));
        // On a no the dialog stays open with the name selected, so that typing gives another one
        // at once.
        if (!m_messages.askYesNo(this, question, TextAddTitle, QStringLiteral("置き換える"))) {
            m_txtName->setFocus();
            m_txtName->selectAll();
            return;
        }
        save = SaveText(m_textsFolder, m_txtName->text(), text, true);
    }
    // Failures of the first and the second call both end here; the dialog stays open and the text
    // is still in the box.
    if (save.result != TextSaveResult::Saved) {
        m_messages.show(this, save.error, TextAddTitle);
        return;
    }
    // Set before accept, so that a caller told of the acceptance finds the path.
    m_savedPath = save.path;
    accept();
}

} // namespace keyflow
