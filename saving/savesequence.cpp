// Storing a window's finished drill: the store, the learner's retries, the notice, the end.
#include "savesequence.h"

#include "appinfo.h"
#include "messages.h"
#include "runsaver.h"

#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace keyflow {

SaveSequence::SaveSequence(QWidget& window, MessageService& messages, std::function<void()> putKeysBack)
    : m_window(window)
    , m_messages(messages)
    , m_putKeysBack(std::move(putKeysBack))
{
}

bool SaveSequence::save(const PendingRuns& runs)
{
    if (m_saving)
        return false;
    const QScopedValueRollback saving(m_saving, true);
    const QString title = QString::fromLatin1(AppTitle);
    const Saved saved = StoreOrKeep(runs, [this, &title](const QString& text) {
        WriteToStderr(title, text);
        return m_messages.askRetry(&m_window, text, title);
    });
    if (!saved.notice.isEmpty()) {
        WriteToStderr(title, saved.notice);
        m_messages.show(&m_window, saved.notice, title);
    }
    // The learner chose to end: the drill waits in the side file for the next start.
    if (saved.result == SaveResult::Kept || saved.result == SaveResult::Lost)
        EndProgram(1);
    // The key that ended the drill is still on its way through the window's widgets: the boxes are
    // put back once it has passed.
    if ((saved.result == SaveResult::StoredAfterAsking || !saved.notice.isEmpty()) && m_putKeysBack)
        QTimer::singleShot(0, &m_window, m_putKeysBack);
    return true;
}

} // namespace keyflow
