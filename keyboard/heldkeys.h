#pragma once

// Which keys are down, as the key events of a window tell it.

#include <QtGlobal>

#include <vector>

class QKeyEvent;

namespace keyflow {

// The keys held down. A press of a key that is already down, with no release between, is the system
// repeating it, whatever the event's auto-repeat flag says: some systems flag no repeat at all. An X
// server that repeats a held key by a release and a press of the same moment (its auto-repeat when
// the client has not asked for presses alone) leaves the key down too, whether the toolkit noticed
// and flagged the pair or not: a person never releases a key and presses it again within one
// millisecond.
class HeldKeys {
public:
    // Whether this press repeats a key held down; the key is down from here on.
    bool press(const QKeyEvent& event);
    void release(const QKeyEvent& event);
    // Releases that go to another window never arrive: nothing is taken for down after that.
    void clear();

private:
    std::vector<quint64> m_down;
    // The key released last and the moment of its release (0: none, or an event with no time).
    quint64 m_releasedKey = 0;
    quint64 m_releasedAt = 0;
};

// A key by where it is, from its native scan code where the event has one; otherwise by its Qt key
// (the events a test or the demonstration makes).
quint64 HeldKeyId(const QKeyEvent& event);

} // namespace keyflow
