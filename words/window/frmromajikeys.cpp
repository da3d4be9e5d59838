// The romaji window's keys: each judged against the drill in its input, the key the guide asks for
// marked, and a wrong one shown for a moment.
#include "frmromaji.h"

#include "clock.h"
#include "cueplayer.h"
#include "keyboardpicture.h"
#include "keycodes.h"
#include "romajiguide.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace keyflow {

void frmRomaji::keyDown(const QKeyEvent& event, bool repeat)
{
    const int key = event.key();
    if (!m_missingKanaSettled && UsKeyboardMissingCodes.contains(PictureKeyCode(event)))
        keyboardHasJisKeys();
    if (!drillRunning()) {
        // A held Enter starts one drill.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !repeat && m_cmdStart->isEnabled())
            cmdStart_Click();
        return;
    }
    const std::optional<InputKey> typed = drillKey(event);
    if (!typed || testTimeUp())
        return;
    const KeyResult verdict = m_drill->press(*typed, m_clock.monotonicMs(), repeat);
    if (verdict == KeyResult::Neutral)
        return;
    if (m_sound)
        PlaySoundCue(m_cues, verdict == KeyResult::Right ? QStringLiteral("start.wav") : QStringLiteral("notify.wav"));
    // A right key moves the guide on: the letter missed before it is no longer the next one.
    m_guideMissed = verdict == KeyResult::Wrong;
    if (m_drill->finished()) {
        finishDrill();
    } else {
        topUpTest();
        showWord();
    }
    markNextKey();
    if (verdict == KeyResult::Wrong)
        showMissedKey(PictureKeyCode(event));
}

void frmRomaji::showMissedKey(int code)
{
    // One wrong key shows at a time; the mark of the key expected stays where it is.
    if (m_missedKey != 0 && m_missedKey != code)
        m_keyboard->unmarkKey(m_missedKey);
    m_missedKey = code;
    m_keyboard->markKey(code, MissedKeyColor, false);
    markNextKey();
    m_missTimer->start();
}

void frmRomaji::endMissShown()
{
    m_missTimer->stop();
    if (m_missedKey != 0)
        m_keyboard->unmarkKey(m_missedKey);
    m_missedKey = 0;
    markNextKey();
    if (m_guideMissed && drillRunning()) {
        m_guideMissed = false;
        showWord();
    }
    m_guideMissed = false;
}

void frmRomaji::markNextKey()
{
    // In kana input the key of the next kana, with the Shift key the other hand holds for a Shift kana.
    if (m_input == KanaInput::Kana) {
        const std::optional<KanaKeyPress> key = drillRunning() ? m_drill->nextKanaKey() : std::nullopt;
        m_keyboard->markNextKey(key ? key->code : 0, key && key->shift);
        return;
    }
    // Whatever the guide asks for, on the JIS keyboard the picture shows: a letter, the ー key's
    // hyphen, Shift with 7 for the apostrophe, a sign, a digit, the space bar.
    const char next = drillRunning() ? m_drill->nextKey() : 0;
    const std::optional<JisKey> key = next != 0 ? JisKeyFor(QLatin1Char(next)) : std::nullopt;
    m_keyboard->markNextKey(key ? key->code : 0, key && key->shift);
}

} // namespace keyflow
