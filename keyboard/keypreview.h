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
// held (the flagged release some systems send before a repeat).
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int key, bool repeat)>;
    KeyPreview(QWidget* window, Handler keyDown, Handler keyUp);
    // The whole event, for a window that needs more of it: where the key is (its native scan code)
    // and the modifiers held.
    using EventHandler = std::function<void(const QKeyEvent& event, bool repeat)>;
    KeyPreview(QWidget* window, EventHandler keyDown, EventHandler keyUp);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    EventHandler m_keyDown;
    EventHandler m_keyUp;
    HeldKeys m_held;
};

} // namespace keyflow
