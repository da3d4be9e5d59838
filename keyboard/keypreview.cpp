// Lets a window see the keys bound for any of its widgets first, and which of them are held.
#include "keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace keyflow {

KeyPreview::KeyPreview(QWidget* window, Handler keyDown, Handler keyUp, std::function<void()> keysLost)
    : KeyPreview(
        window, [down = std::move(keyDown)](const QKeyEvent& event, bool repeat) { down(event.key(), repeat); },
        [up = std::move(keyUp)](const QKeyEvent& event, bool held) { up(event.key(), held); }, std::move(keysLost))
{
}

KeyPreview::KeyPreview(QWidget* window, EventHandler keyDown, EventHandler keyUp, std::function<void()> keysLost)
    : QObject(window)
    , m_window(window)
    , m_keyDown(std::move(keyDown))
    , m_keyUp(std::move(keyUp))
    , m_keysLost(std::move(keysLost))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The releases of keys held while another window has the keyboard go there.
    if (type == QEvent::WindowDeactivate && watched == m_window) {
        m_held.clear();
        if (m_keysLost)
            m_keysLost();
        return false;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != m_window)
        return false;
    // A key goes to the widget with the focus first; one that widget ignores travels on to its
    // parents, and is not handled again there.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && receiver != focus && receiver->isAncestorOf(focus))
        return false;

    const auto& keyEvent = *static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress) {
        const bool repeat = m_held.press(keyEvent);
        m_keyDown(keyEvent, repeat);
    } else {
        m_held.release(keyEvent);
        m_keyUp(keyEvent, keyEvent.isAutoRepeat());
    }
    return false;
}

} // namespace keyflow
