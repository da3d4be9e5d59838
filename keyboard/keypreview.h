// The key preview through which a window sees every key before its widgets do.
#pragma once

// The key preview of the windows that are typed in.

#include <QObject>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace keyflow {

// Lets a window see every key press and release bound for any of its widgets before that widget
// does. The key is never swallowed: the widget with the focus receives it afterwards.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    // The key, and whether the press is one the system repeats while the key is held.
    using Handler = std::function<void(int key, bool autoRepeat)>;
    KeyPreview(QWidget* window, Handler keyDown, Handler keyUp);
    // The whole event, for a window that needs more of it: where the key is (its native scan code)
    // and the modifiers held.
    using EventHandler = std::function<void(const QKeyEvent& event)>;
    KeyPreview(QWidget* window, EventHandler keyDown, EventHandler keyUp);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    EventHandler m_keyDown;
    EventHandler m_keyUp;
};

} // namespace keyflow
