#pragma once

#include "practicerun.h"

#include <QList>

class QWidget;

namespace keyflow {

class MessageService;

// Stores finished runs so that none is ever dropped. When the database refuses them, the learner
// is shown why and may try again (Return) or end the program; ending keeps the runs in the side
// file beside the database (stored by the next start) and ends with status 1. Returns only when
// the runs are stored; true when the learner had to be asked.
bool StoreRunsOrKeep(QWidget* parent, MessageService& messages, const QList<PracticeRun>& runs);

// At start-up: stores the runs of the side file, if there is one, and then removes the file. A
// run already in the database (the program ended between storing and removing) is not stored
// again. On a failure the learner may try again or end; ending leaves the side file as it is.
void StorePendingRuns(QWidget* parent, MessageService& messages);

} // namespace keyflow
