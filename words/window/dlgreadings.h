// The dialog in which the learner checks and corrects the readings of a text.
#pragma once

#include "readermodule.h"
#include "yomifile.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeView;

namespace keyflow {

class MessageService;
class ReadingsModel;

// " 読みの確認": each sentence of a text with its words and readings, the words without a reading
// marked (colour and 読みなし); a reading is changed by typing over it. 保存 writes the readings file
// and closes the dialog, accepted; キャンセル asks before it drops changes.
class dlgReadings : public QDialog {
    Q_OBJECT
public:
    // `file` is the text's readings as PrepareText gave them, kept at `yomiPath`; `textName` names
    // the text in the file's header.
    dlgReadings(QString yomiPath, QString textName, YomiFile file, OpenReader openReader, MessageService& messages,
        QWidget* parent = nullptr);

    ReadingsModel* model() const { return m_model; }

    void reject() override;

private:
    void cmdNext_Click();
    void cmdSave_Click();
    void showUnreadCount(int count);

    QString m_yomiPath;
    QString m_textName;
    MessageService& m_messages;
    ReadingsModel* m_model = nullptr;
    QTreeView* m_tvwReadings = nullptr;
    QLabel* m_lblUnread = nullptr;
    QLabel* m_lblNotice = nullptr;
    QPushButton* m_cmdNext = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};

} // namespace keyflow
