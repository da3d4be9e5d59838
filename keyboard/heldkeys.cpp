// Which keys are down: a press of a key already down is a repeat.
#include "heldkeys.h"

#include <QKeyEvent>

#include <algorithm>

namespace keyflow {

quint64 HeldKeyId(const QKeyEvent& event)
{
    // Scan codes and Qt keys are kept apart: a key with no scan code never stands for one with it.
    const quint32 scanCode = event.nativeScanCode();
    if (scanCode != 0)
        return (quint64(1) << 32) | scanCode;
    return quint64(quint32(event.key()));
}

bool HeldKeys::press(const QKeyEvent& event)
{
    const quint64 id = HeldKeyId(event);
    if (std::find(m_down.begin(), m_down.end(), id) != m_down.end())
        return true;
    m_down.push_back(id);
    const bool repeatPair = id == m_releasedKey && event.timestamp() != 0 && event.timestamp() == m_releasedAt;
    m_releasedKey = 0;
    m_releasedAt = 0;
    return repeatPair;
}

void HeldKeys::clear()
{
    m_down.clear();
    m_releasedKey = 0;
    m_releasedAt = 0;
}

void HeldKeys::release(const QKeyEvent& event)
{
    // A flagged release is the system's, before its next repeat: the key is still held.
    if (event.isAutoRepeat())
        return;
    const quint64 id = HeldKeyId(event);
    std::erase(m_down, id);
    m_releasedKey = id;
    m_releasedAt = event.timestamp();
}

} // namespace keyflow
