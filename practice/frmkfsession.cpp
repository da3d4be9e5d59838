// The practice window's behaviour: activation, drills, keys and the demonstration.
#include "frmkf.h"

#include "clock.h"
#include "cueplayer.h"
#include "drill.h"
#include "fonts.h"
#include "frmkfstyle.h"
#include "guidance.h"
#include "keyboardpicture.h"
#include "messages.h"
#include "practicerun.h"
#include "runs.h"
#include "savesequence.h"
#include "widgetcolor.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace keyflow {

using namespace practice;

namespace {
    QString twoCharacters(const QString& text)
    {
        return text.left(2).leftJustified(2, u' ');
    }
} // namespace

// ---- Activation and the guards of the letter boxes ----

void frmKF::Activate()
{
    // A drill or demonstration under way when the records window closes is abandoned, so that the
    // learner is never left without the drill buttons.
    if (SessionMode == ModeTyping || SessionMode == ModeDemo || cmdAP->isHidden())
        cmdCancel_Click();

    SessionMode = ModeChoosing;
    Timer1->setInterval(DemoInterval);
    Timer1->stop();
    lblInput->hide();
    picNothing->move(OutOfSight, picNothing->y());
    for (int i : { 5, 9 }) {
        QFont font = txtKey[static_cast<size_t>(i)]->font();
        font.setUnderline(true);
        txtKey[static_cast<size_t>(i)]->setFont(font);
    }
    // A box pushed while its release went to another window is back at its place first: the resting
    // tops come from the layout, never from a box left down.
    m_keyboard->releaseAllKeys();
    for (size_t i = 0; i < txtKey.size(); ++i) {
        QLineEdit* box = txtKey[i];
        KeyRestTop[i] = static_cast<qint16>(box->y());
        box->setFocusPolicy(Qt::ClickFocus);
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setCursor(Qt::ArrowCursor);
        QFont font = box->font();
        font.setFamily(FontFamily(FontRole::Gothic));
        font.setPointSizeF(15);
        box->setFont(font);
        SetBackground(box, QPalette::Base, RestingKeyColor);
        KeyRestText[i] = twoCharacters(box->text());
    }
    for (size_t i = 0; i <= 22; ++i) {
        QLineEdit* box = txtOther[i];
        box->setFocusPolicy(Qt::NoFocus);
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setCursor(Qt::ArrowCursor);
        box->setFont(JapaneseFont(FontRole::Gothic, 12));
        SetBackground(box, QPalette::Base, RestingKeyColor);
    }
    // The finger guide follows the tick of its check box at every activation.
    Check1_Click();
    cmdAP->setFocus(Qt::OtherFocusReason);
    tellNoticesSoon();
}

void frmKF::Check1_Click()
{
    const bool visible = Check1->isChecked();
    for (QWidget* line : Line1)
        line->setVisible(visible);
    for (QLabel* label : lblFingerDisp)
        label->setVisible(visible);
}

void frmKF::txtKey_Change(int index)
{
    const auto i = static_cast<size_t>(index);
    txtKey[i]->setText(KeyRestText[i]);
    picNothing->setFocus(Qt::OtherFocusReason);
}

bool frmKF::drillRunning() const
{
    return SessionMode == ModeTyping || SessionMode == ModeDemo;
}

bool frmKF::focusNextPrevChild(bool next)
{
    if (drillRunning())
        return true;
    return QWidget::focusNextPrevChild(next);
}

// ---- Drills ----

void frmKF::setPrompt(const QString& text)
{
    // The prompt line grows to the right with its text, so that no prompt is cut off.
    lblMain->setText(text);
    lblMain->resize(std::max(133, lblMain->sizeHint().width()), 15);
}

void frmKF::SetDrillButtonsVisible(qint16 visible)
{
    for (QPushButton* button : { cmdAP, cmdQZ, cmdAZ, cmdDemo })
        button->setVisible(visible != 0);
}

void frmKF::setKeyBackground(int index, const QColor& color)
{
    SetBackground(txtKey[static_cast<size_t>(index)], QPalette::Base, color);
}

void frmKF::setKeyBold(int index, bool bold)
{
    QLineEdit* box = txtKey[static_cast<size_t>(index)];
    QFont font = box->font();
    font.setBold(bold);
    box->setFont(font);
}

void frmKF::StartDrill(qint16 first, qint16 last, const QString& prompt)
{
    if (SessionMode != ModeChoosing)
        return;
    fitTextLines();
    SetDrillButtonsVisible(0);
    setPrompt(prompt);
    lblInput->clear();
    lblInput->show();
    lblResult->clear();
    FirstLetter = first;
    CurrentLetter = first;
    LastLetter = last;
    for (int n = FirstLetter; n <= LastLetter; ++n)
        setKeyBackground(n - 1, NormalKeyColor);
    setKeyBold(CurrentLetter - 1, true);
    setKeyBackground(CurrentLetter - 1, TargetKeyColor);
    SessionMode = ModeTyping;
    m_letterLog.start();
    SetBackground(lblInput, QPalette::Window, White);
    // Space or Enter typed during the drill must not press a visible button.
    picNothing->setFocus(Qt::OtherFocusReason);
}

void frmKF::cmdCancel_Click()
{
    SetDrillButtonsVisible(1);
    Timer1->stop();
    DemoLetter = 0;
    lblInput->clear();
    lblInput->hide();
    lblResult->clear();
    setPrompt(ChoosePrompt);
    SessionMode = ModeChoosing;
    for (int i = 0; i < LetterCount; ++i) {
        setKeyBackground(i, RestingKeyColor);
        setKeyBold(i, false);
    }
    tellNoticesSoon();
}

// ---- Keys ----

void frmKF::KeyDown(int keyCode, bool repeat)
{
    if (keyCode >= Qt::Key_A && keyCode <= Qt::Key_Z) {
        const auto i = static_cast<size_t>(keyCode - Qt::Key_A);
        txtKey[i]->move(txtKey[i]->x(), KeyRestTop[i] + PressOffset);
    }
    if (SessionMode != ModeTyping && SessionMode != ModeDemo)
        return;

    if (SessionMode == ModeTyping)
        m_letterLog.press(keyCode, CurrentLetter, m_clock.monotonicMs(), repeat);
    const bool cues = chkSound->isChecked() && SessionMode == ModeTyping;
    // A held key types its letter once: every repeat of it is a wrong key.
    if (repeat || keyCode != CurrentLetter + 64) {
        if (cues)
            PlaySoundCue(m_cues, QStringLiteral("notify.wav"));
        return;
    }
    if (cues)
        PlaySoundCue(m_cues, QStringLiteral("start.wav"));
    setKeyBackground(CurrentLetter - 1, RestingKeyColor);
    setKeyBold(CurrentLetter - 1, false);
    lblInput->setText(lblInput->text() + QChar(u'A' + CurrentLetter - 1));
    if (CurrentLetter == FirstLetter)
        StartSeconds = WholeSeconds(m_clock.secondsSinceMidnight());
    ++CurrentLetter;
    if (CurrentLetter <= LastLetter) {
        setKeyBold(CurrentLetter - 1, true);
        setKeyBackground(CurrentLetter - 1, TargetKeyColor);
        return;
    }
    CompleteDrill();
}

void frmKF::CompleteDrill()
{
    SetBackground(lblInput, QPalette::Window, LightYellow);
    const qint32 EndSeconds = WholeSeconds(m_clock.secondsSinceMidnight());
    const qint32 ElapsedSeconds = ElapsedBetween(StartSeconds, EndSeconds);
    setPrompt(ChoosePrompt);
    lblResult->setText(ResultText(ElapsedSeconds));
    StoreFinishedRun(ElapsedSeconds);
    const int drill = DrillIndex(FirstLetter, LastLetter);
    const bool graded = SessionMode == ModeTyping && drill >= 0 && Drills[static_cast<size_t>(drill)].isFullAlphabet();
    lblResult->setText(lblResult->text() + (graded ? GradeFor(ElapsedSeconds) : QString()));
    SessionMode = ModeChoosing;
    SetDrillButtonsVisible(1);
    // The focus goes back to the button of the drill that ended.
    if (drill >= 0)
        m_drillButtons[static_cast<size_t>(drill)]->setFocus(Qt::OtherFocusReason);
    tellNoticesSoon();
}

void frmKF::StoreFinishedRun(qint32 elapsedSeconds)
{
    // Demonstrations are shown, never stored.
    if (SessionMode == ModeDemo || m_save->saving())
        return;
    // The moment is read once, at the last letter: a store that has to be retried keeps it.
    const PracticeRun run { NewRunId(), m_clock.now(), TargetText(FirstLetter, LastLetter), elapsedSeconds,
        m_letterLog.letters() };
    m_save->save(PendingRuns { { run }, {} });
}

void frmKF::KeyUp(int keyCode)
{
    if (keyCode >= Qt::Key_A && keyCode <= Qt::Key_Z) {
        const auto i = static_cast<size_t>(keyCode - Qt::Key_A);
        txtKey[i]->move(txtKey[i]->x(), KeyRestTop[i]);
    }
}

// ---- Demonstration ----

void frmKF::cmdDemo_Click()
{
    if (SessionMode != ModeChoosing)
        return;
    fitTextLines();
    SetDrillButtonsVisible(0);
    FirstLetter = static_cast<qint16>(Drills[DemoDrill].first);
    LastLetter = static_cast<qint16>(Drills[DemoDrill].last);
    setPrompt(QString());
    lblInput->clear();
    lblInput->show();
    lblResult->clear();
    CurrentLetter = FirstLetter;
    for (int n = FirstLetter; n <= LastLetter; ++n)
        setKeyBackground(n - 1, NormalKeyColor);
    setKeyBold(CurrentLetter - 1, true);
    setKeyBackground(CurrentLetter - 1, TargetKeyColor);
    SessionMode = ModeDemo;
    Timer1->start();
    DemoLetter = 0;
    SetBackground(lblInput, QPalette::Window, White);
    picNothing->setFocus(Qt::OtherFocusReason);
}

void frmKF::Timer1_Timer()
{
    if (DemoLetter < 26) {
        ++DemoLetter;
        InjectKey(QEvent::KeyPress, DemoLetter);
        if (chkSound->isChecked())
            PlaySoundCue(m_cues, QStringLiteral("start.wav"));
        InjectKey(QEvent::KeyRelease, DemoLetter);
        return;
    }
    DemoLetter = 0;
    Timer1->stop();
    // A drill the learner started since the demonstration completed is left running.
    if (SessionMode == ModeDemo)
        SessionMode = ModeChoosing;
    tellNoticesSoon();
}

void frmKF::InjectKey(QEvent::Type type, int letter)
{
    // The key arrives like a typed one, after the tick, at the widget with the keyboard focus;
    // it is typed only into this window, never into another one.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != this)
        return;
    const auto key = static_cast<Qt::Key>(Qt::Key_A + letter - 1);
    QCoreApplication::postEvent(target, new QKeyEvent(type, key, Qt::NoModifier, QString(QChar(u'a' + letter - 1))));
}

void frmKF::ShowGuidance(Guidance which)
{
    // While the box is open the demonstration waits: its letters would reach the box, not the drill.
    // It goes on from the letter it had reached once the box closes.
    const bool demonstrating = Timer1->isActive();
    Timer1->stop();
    m_messages.show(this, GuidanceText(which), GuidanceTitle(which));
    if (demonstrating)
        Timer1->start();
    tellNoticesSoon();
}

} // namespace keyflow
