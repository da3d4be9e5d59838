// Lets a window see the keys bound for any of its widgets first.
#include "keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace keyflow {

KeyPreview::KeyPreview(QWidget* window, Handler keyDown, Handler keyUp)
    : KeyPreview(
        window, [down = std::move(keyDown)](const QKeyEvent& event) { down(event.key(), event.isAutoRepeat()); },
        [up = std::move(keyUp)](const QKeyEvent& event) { up(event.key(), event.isAutoRepeat()); })
{
}

KeyPreview::KeyPreview(QWidget* window, EventHandler keyDown, EventHandler keyUp)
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
    if (type == QEvent::KeyPress)
        m_keyDown(keyEvent);
    else
        m_keyUp(keyEvent);
    return false;
}

} // namespace keyflow
