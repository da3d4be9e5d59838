// The practice window frmKF.
#pragma once

#include "letterlog.h"

#include <QColor>
#include <QEvent>
#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace keyflow {

class Clock;
class CuePlayer;
enum class Guidance;
class KeyPreview;
class KeyboardPicture;
class MessageService;
class Notices;
class SaveSequence;

// The practice window: the drills, the on-screen keyboard, the demonstration and the advice.
class frmKF : public QWidget {
    Q_OBJECT
public:
    frmKF(const Clock& clock, CuePlayer& cues, MessageService& messages, QWidget* parent = nullptr);
    ~frmKF() override;

    // The frame: title, colours, size, position and the key preview.
    void SetUpFrame();

    // Returns when every folder of the comma-separated list exists below the data root; otherwise
    // shows which one is missing and ends the program.
    void ChkFolders(const QString& pLstFld);

    // Prepares the key boxes and returns the session to choosing; runs at the first show and
    // each time the records window closes.
    void Activate();

    // What the records have to tell the learner is shown over this window, each notice once, as soon
    // as the session is choosing and no other window or box is open; never during a drill.
    void setNotices(Notices* notices);

    // The key handling that sees every key before the control with the focus; `repeat` is a press of
    // a key that is already down.
    void KeyDown(int keyCode, bool repeat = false);
    void KeyUp(int keyCode);

    const QString& sessionMode() const { return SessionMode; }
    int firstLetter() const { return FirstLetter; }
    int lastLetter() const { return LastLetter; }
    int currentLetter() const { return CurrentLetter; }
    int startSeconds() const { return StartSeconds; }
    int demoLetter() const { return DemoLetter; }
    int keyRestTop(int index) const { return KeyRestTop.at(static_cast<size_t>(index)); }
    const QString& keyRestText(int index) const { return KeyRestText.at(static_cast<size_t>(index)); }
    QTimer* timer() const { return Timer1; }
    const LetterLog& letterLog() const { return m_letterLog; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab move the focus only while a drill can be chosen: during a drill they are keys
    // like any other, and the focus stays where typed keys cannot press a button.
    bool focusNextPrevChild(bool next) override;

private:
    // Keeps the focus with the holder during a drill; cut before the widgets are destroyed.
    QMetaObject::Connection m_focusGuard;

    void buildControls();
    void buildKeyboard();
    QPushButton* addButton(const char* name, const QString& caption, const QRect& rect);

    void StartDrill(qint16 first, qint16 last, const QString& prompt);
    void cmdCancel_Click();
    void cmdDemo_Click();
    void Timer1_Timer();
    void Check1_Click();
    void cmdOpenFfmRecord_Click();
    void cmdRomaji_Click();
    // Shows a modal window of the program centred over this window, top edges level; activation
    // follows when it closes.
    void showOver(QDialog& window);
    void ShowGuidance(Guidance which);
    void txtKey_Change(int index);
    void SetDrillButtonsVisible(qint16 visible);
    void setPrompt(const QString& text);
    void CompleteDrill();
    void StoreFinishedRun(qint32 elapsedSeconds);
    void InjectKey(QEvent::Type type, int letter);
    void fitOuterFrame();
    void moveToTopCentre();
    // Fits the input and result lines' fonts to their widest texts, once.
    void fitTextLines();
    void TellNotices();
    void tellNoticesSoon();

    bool drillRunning() const;
    void setKeyBackground(int index, const QColor& color);
    void setKeyBold(int index, bool bold);

    const Clock& m_clock;
    CuePlayer& m_cues;
    MessageService& m_messages;
    KeyPreview* m_keyPreview = nullptr;
    bool m_activatedOnce = false;
    bool m_textLinesFitted = false;
    // Stores a finished run; while it does, the window neither closes nor stores a second one.
    std::unique_ptr<SaveSequence> m_save;
    LetterLog m_letterLog;
    Notices* m_notices = nullptr;
    // A notice is being shown: the ones posted meanwhile follow it.
    bool m_telling = false;

    // Session state.
    QString SessionMode;
    qint16 FirstLetter = 0;
    qint16 LastLetter = 0;
    qint16 CurrentLetter = 0;
    qint32 StartSeconds = 0;
    qint16 DemoLetter = 0;
    std::array<qint16, 26> KeyRestTop {};
    std::array<QString, 26> KeyRestText;
    QColor NormalKeyColor;
    QColor TargetKeyColor;

    // Controls.
    KeyboardPicture* m_keyboard = nullptr;
    std::array<QLineEdit*, 26> txtKey {};
    std::array<QLineEdit*, 41> txtOther {};
    std::array<QWidget*, 6> Line1 {};
    std::array<QLabel*, 8> lblFingerDisp {};
    QWidget* Shape1 = nullptr;
    QWidget* picNothing = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* chkSound = nullptr;
    QLabel* lblExpl = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblMain = nullptr;
    QLabel* lblInput = nullptr;
    QLabel* lblResult = nullptr;
    // The buttons of the drills, in their order: cmdAP, cmdQZ, cmdAZ.
    std::array<QPushButton*, 3> m_drillButtons {};
    QPushButton* cmdAP = nullptr;
    QPushButton* cmdQZ = nullptr;
    QPushButton* cmdAZ = nullptr;
    QPushButton* cmdDemo = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOpenFfmRecord = nullptr;
    QPushButton* cmdRomaji = nullptr;
    QPushButton* cmdEnd = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace keyflow
