// The letters of a typed drill: the misses while each was expected, and the time to it.
#include "letterlog.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace keyflow {

void LetterLog::start()
{
    m_letters.clear();
    m_misses = 0;
    m_previousMs = -1;
    m_heldKey = 0;
    m_heldMissed = false;
}

void LetterLog::press(int keyCode, int expected, qint64 nowMs, bool repeat)
{
    if (keyCode < Qt::Key_A || keyCode > Qt::Key_Z || expected < 1 || expected > 26)
        return;
    if (repeat) {
        if (keyCode == m_heldKey && !m_heldMissed) {
            ++m_misses;
            m_heldMissed = true;
        }
        return;
    }
    m_heldKey = keyCode;
    m_heldMissed = false;
    if (keyCode != Qt::Key_A + expected - 1) {
        ++m_misses;
        m_heldMissed = true;
        return;
    }
    LetterStroke stroke;
    stroke.letter = static_cast<char>('A' + expected - 1);
    stroke.misses = m_misses;
    if (m_previousMs >= 0) {
        const qint64 ms = std::max<qint64>(0, nowMs - m_previousMs);
        stroke.ms = static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max()));
    }
    m_letters.append(stroke);
    m_misses = 0;
    m_previousMs = nowMs;
    // The key that typed the letter may stay down: its first repeat is a miss of the next letter.
}

} // namespace keyflow
