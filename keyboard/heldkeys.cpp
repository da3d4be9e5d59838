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
    return false;
}

void HeldKeys::release(const QKeyEvent& event)
{
    // A flagged release is the system's, before its next repeat: the key is still held.
    if (event.isAutoRepeat())
        return;
    std::erase(m_down, HeldKeyId(event));
}

} // namespace keyflow
