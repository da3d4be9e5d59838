// The one way both practice windows store a finished drill.
#pragma once

#include <functional>

class QWidget;

namespace keyflow {

class MessageService;
struct PendingRuns;

// Stores a window's finished drill: the store, the retry box while the records refuse it (each
// text on standard error too), the notice about runs that waited in the side file, and the end
// when the learner chose to end. The keys released while a box was open never reached the window:
// its key boxes are put back once the key that ended the drill has passed.
class SaveSequence {
public:
    // The boxes are shown over `window`; `putKeysBack` returns its key boxes to their places.
    SaveSequence(QWidget& window, MessageService& messages, std::function<void()> putKeysBack);

    // Stores the runs and returns true; ends the program when the learner chose to end. A second
    // call while the first is under way (from a box's event loop) does nothing and returns false.
    bool save(const PendingRuns& runs);
    // A drill is being stored: the window neither closes nor stores another one meanwhile.
    bool saving() const { return m_saving; }

private:
    QWidget& m_window;
    MessageService& m_messages;
    std::function<void()> m_putKeysBack;
    bool m_saving = false;
};

} // namespace keyflow
