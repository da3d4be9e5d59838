// The dialog in which the learner adds a text of their own: pasted or typed, named, saved.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace keyflow {

class MessageService;

// " 文章の追加": a text box the learner pastes (Ctrl+V) or types a text into, a name for it, 保存
// and キャンセル. Saving refuses an empty text or name with a message and asks before it replaces a
// text of the same name; the text is saved into the texts folder and the dialog closes, accepted.
class dlgTextAdd : public QDialog {
    Q_OBJECT
public:
    dlgTextAdd(QString textsFolder, MessageService& messages, QWidget* parent = nullptr);

    // The saved text's file, once saved.
    QString savedPath() const { return m_savedPath; }

private:
    void cmdSave_Click();

    QString m_textsFolder;
    MessageService& m_messages;
    QString m_savedPath;
    QPlainTextEdit* m_txtText = nullptr;
    QLineEdit* m_txtName = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};

} // namespace keyflow
