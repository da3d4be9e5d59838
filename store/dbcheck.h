#pragma once

#include <QString>

namespace keyflow {

// Checks the open practice database before the learner types: that it is a database with the
// table t_learn as the program writes it, that it can be read, and that a run can be written (a
// write that is rolled back, so the file stays as it was). Returns the one message start-up
// shows, naming the cause and the file, or the empty text when runs can be stored.
QString CheckPracticeDb();

} // namespace keyflow
