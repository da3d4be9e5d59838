// The key preview through which a window sees every key before its widgets do.
#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

namespace keyflow {

// Lets a window see every key press and release bound for any of its widgets before that widget
// does. The key is never swallowed: the widget with the focus receives it afterwards.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    // The key, and whether the press is one the system repeats while the key is held.
    using Handler = std::function<void(int key, bool autoRepeat)>;
    KeyPreview(QWidget* window, Handler keyDown, Handler keyUp);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Handler m_keyDown;
    Handler m_keyUp;
};

} // namespace keyflow
