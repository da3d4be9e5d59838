/*
 * Hands the key codes of presses and releases inside one window to two handlers, ahead of the
 * widget itself, through a filter on the whole application. The last key event and its receiver
 * are kept, so a key passed up from child to parent counts once.
 */
#include "keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace keyflow {

KeyPreview::KeyPreview(QWidget* window, Handler keyDown, Handler keyUp)
    : QObject(window)
    , m_window(window)
    , m_keyDown(std::move(keyDown))
    , m_keyUp(std::move(keyUp))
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
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        // A later key event may be built at the same address; forgetting the old one here keeps
        // the new key from being taken for its propagation.
        m_lastEvent = nullptr;
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != m_window)
        return false;
    // The same event reaching an ancestor of the widget it was first given to is its propagation.
    if (event == m_lastEvent && m_lastReceiver && receiver != m_lastReceiver && receiver->isAncestorOf(m_lastReceiver))
        return false;
    m_lastEvent = event;
    m_lastReceiver = receiver;

    const int key = static_cast<QKeyEvent*>(event)->key();
    if (type == QEvent::KeyPress)
        m_keyDown(key);
    else
        m_keyUp(key);
    return false;
}

} // namespace keyflow
