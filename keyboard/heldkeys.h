#pragma once

// Which keys are down, as the key events of a window tell it.

#include <QtGlobal>

#include <vector>

class QKeyEvent;

namespace keyflow {

// The keys held down. A press of a key that is already down, with no release between, is the system
// repeating it, whatever the event's auto-repeat flag says: some X servers flag no repeat at all,
// while others send a flagged release before each flagged repeat, which leaves the key down.
class HeldKeys {
public:
    // Whether this press repeats a key held down; the key is down from here on.
    bool press(const QKeyEvent& event);
    void release(const QKeyEvent& event);
    // Releases that go to another window never arrive: nothing is taken for down after that.
    void clear() { m_down.clear(); }

private:
    std::vector<quint64> m_down;
};

// A key by where it is, from its native scan code where the event has one; otherwise by its Qt key
// (the events a test or the demonstration makes).
quint64 HeldKeyId(const QKeyEvent& event);

} // namespace keyflow
