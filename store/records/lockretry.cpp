// Writes tried again while another program holds the records' lock, the windows repainted meanwhile.
#include "lockretry.h"

#include "sqliteaccess.h"

#include <QElapsedTimer>
#include <QThread>

namespace keyflow {

namespace {

    constexpr unsigned long LockPauseMs = 20;

    std::function<void()>& LockWaitAction()
    {
        static std::function<void()> action;
        return action;
    }

    // The pause between two tries.
    void PauseForLock()
    {
        // No event is handled meanwhile: a timer's or a queued call's handler (the demonstration, a step
        // of the backup, a notice) could reach the records in the middle of the caller's transaction.
        if (LockWaitAction())
            LockWaitAction()();
        QThread::msleep(LockPauseMs);
    }

} // namespace

Outcome RetryWhileLocked(const std::function<Outcome()>& attempt)
{
    QElapsedTimer waited;
    waited.start();
    Outcome outcome = attempt();
    // A write goes on waiting out a lock as long as the access layer says, then reports it.
    const qint64 waitMs = CurrentLockWaits().writeMs;
    while (outcome.fault == Fault::Locked && waited.elapsed() < waitMs) {
        PauseForLock();
        outcome = attempt();
    }
    return outcome;
}

void SetRecordsLockWait(std::function<void()> action)
{
    LockWaitAction() = std::move(action);
}

} // namespace keyflow
