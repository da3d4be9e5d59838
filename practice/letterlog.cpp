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
}

void LetterLog::press(int keyCode, int expected, qint64 nowMs)
{
    if (keyCode < Qt::Key_A || keyCode > Qt::Key_Z || expected < 1 || expected > 26)
        return;
    if (keyCode != Qt::Key_A + expected - 1) {
        ++m_misses;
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
}

} // namespace keyflow
