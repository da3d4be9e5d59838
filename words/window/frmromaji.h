// The romaji practice window.
#pragma once

#include "kanatable.h"
#include "romajidrill.h"
#include "romajilists.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace keyflow {

class Clock;
class CuePlayer;
class KeyboardPicture;
class KeyPreview;
class MessageService;
class SaveSequence;

// The romaji practice window: ten words of a chosen list typed in romaji, every key judged against
// every spelling an input method accepts, on the same keyboard picture as the practice window.
class frmRomaji : public QDialog {
    Q_OBJECT
public:
    // The lists and the kana table are read below the data root; `sound` allows the cues.
    frmRomaji(const Clock& clock, CuePlayer& cues, MessageService& messages, const QString& dataRoot, bool sound,
        QWidget* parent = nullptr);
    ~frmRomaji() override;

    bool drillRunning() const { return m_drill && !m_drill->finished(); }
    const RomajiDrill* drill() const { return m_drill.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool focusNextPrevChild(bool next) override;

private:
    // Keeps the focus with the holder during a drill; cut before the widgets are destroyed.
    QMetaObject::Connection m_focusGuard;

    void buildControls();
    void loadLists();
    void chooseList(int index);
    void cmdStart_Click();
    void endDrill();
    void keyDown(const QKeyEvent& event, bool repeat);
    // A wrong key shows for a moment: the key on the picture, and the guide's next letter.
    void showMissedKey(int code);
    void endMissShown();
    void finishDrill();
    void showWord();
    void showPrompt();
    void markNextKey();
    RomajiStyle style() const;

    const Clock& m_clock;
    CuePlayer& m_cues;
    MessageService& m_messages;
    QString m_dataRoot;
    bool m_sound;
    const KanaTable* m_table = nullptr;
    QList<WordListEntry> m_entries;
    QList<Word> m_words; // of the chosen list
    std::unique_ptr<RomajiDrill> m_drill;
    // Stores a finished drill; while it does, the window neither closes nor stores another one.
    std::unique_ptr<SaveSequence> m_save;

    KeyPreview* m_keyPreview = nullptr;
    QTimer* m_missTimer = nullptr;
    int m_missedKey = 0; // the picture's key shown as missed, 0 for none
    bool m_guideMissed = false; // the guide's next letter shown as the one missed
    KeyboardPicture* m_keyboard = nullptr;
    QWidget* m_holder = nullptr;
    QComboBox* m_cmbList = nullptr;
    QRadioButton* m_optHepburn = nullptr;
    QRadioButton* m_optKunrei = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QPushButton* m_cmdClose = nullptr;
    QLabel* m_lblWord = nullptr;
    QLabel* m_lblReading = nullptr;
    QLabel* m_lblRomaji = nullptr;
    QLabel* m_lblProgress = nullptr;
    QLabel* m_lblResult = nullptr;
    QLabel* m_lblNotice = nullptr;
};

} // namespace keyflow
