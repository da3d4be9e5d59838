// Writes tried again while another program holds the records' lock.
#pragma once

#include "outcome.h"

#include <functional>

namespace keyflow {

// Makes the attempt again, after a short pause, for as long as it meets another process's lock, up
// to about 2 s; returns the last outcome. The attempt is a whole transaction, so that each try starts
// from what is committed. The pause handles no event (no timer, queued call, key or click), so that
// nothing reaches the records while the write waits; it runs the lock-wait action.
Outcome RetryWhileLocked(const std::function<Outcome()>& attempt);

// What each pause runs: the program repaints its windows there, so that none looks frozen. Nothing
// unless set; it must not reach the records or handle events.
void SetRecordsLockWait(std::function<void()> action);

} // namespace keyflow
