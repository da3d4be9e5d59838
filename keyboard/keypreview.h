// The key preview through which a window sees every key before its widgets do.
#pragma once

// The key preview of the windows that are typed in.

#include "heldkeys.h"

#include <QObject>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace keyflow {

// Lets a window see every key press and release bound for any of its widgets before that widget
// does. The key is never swallowed: the widget with the focus receives it afterwards.
//
// Each press comes with whether it repeats a key held down, judged by which keys are down (see
// HeldKeys), never by the event's auto-repeat flag alone; each release with whether the key is still
// held (the flagged release some systems send before a repeat). When the window loses the keyboard,
// the keys held are let go of and `keysLost` runs: their releases go to the window that has it now.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int key, bool repeat)>;
    KeyPreview(QWidget* window, Handler keyDown, Handler keyUp, std::function<void()> keysLost = {});
    // The whole event, for a window that needs more of it: where the key is (its native scan code)
    // and the modifiers held.
    using EventHandler = std::function<void(const QKeyEvent& event, bool repeat)>;
    KeyPreview(QWidget* window, EventHandler keyDown, EventHandler keyUp, std::function<void()> keysLost = {});
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    EventHandler m_keyDown;
    EventHandler m_keyUp;
    std::function<void()> m_keysLost;
    HeldKeys m_held;
};

} // namespace keyflow
