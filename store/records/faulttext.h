// What a failure of the practice records means, in the learner's words.
#pragma once

#include "outcome.h"

#include <QString>

namespace keyflow {

// What a failure of the practice records means, in the learner's words.

// One sentence on the cause, by the kind of failure.
QString FaultCause(Fault fault);

// The cause, the file's path on a line of its own, and then the technical error text.
QString RecordsFailureText(const Outcome& outcome, const QString& path);

} // namespace keyflow
