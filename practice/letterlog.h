// The log of each typed letter's misses and time during a drill.
#pragma once

#include "practicerun.h"

#include <QList>

namespace keyflow {

// What the hands tell about each letter of a typed drill: the wrong letter keys pressed while it was
// expected, and the milliseconds from the previous correct letter to it.
class LetterLog {
public:
    // A new drill: nothing counted yet, and no previous letter to time from.
    void start();

    // A key press while the drill expects the letter number `expected` (1 = A), read at `nowMs` on a
    // monotonic clock; `repeat` is a press of a key already down. Only the letter keys count: Shift,
    // Caps Lock and the other keys are not misses. A repeat types nothing, and a key held down is one
    // miss at most however often the system repeats it; the repeats of a key held since before the
    // drill (the access key that started it) are none.
    void press(int keyCode, int expected, qint64 nowMs, bool repeat = false);

    const QList<LetterStroke>& letters() const { return m_letters; }

private:
    QList<LetterStroke> m_letters;
    int m_misses = 0;
    qint64 m_previousMs = -1;
    // The key held down last, and whether it has counted as a miss for the letter expected now.
    int m_heldKey = 0;
    bool m_heldMissed = false;
};

} // namespace keyflow
