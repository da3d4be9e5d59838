// Adding back the runs of a file set aside by the restore.
#pragma once

#include "outcome.h"

#include <QString>

namespace keyflow {

// What adding back the runs of a file set aside came to.
struct AddedBack {
    int stored = 0;
    int waiting = 0; // kept in the side file: a lock or a full disk kept them out
    int leftOut = 0; // unreadable there or refused by the records; they stay in the file set aside
    QString notice; // what keeping them in the side file has to tell
};

// The runs of the file set aside that the open records lack (by their identity, or for rows without
// one by being newer than the newest run), stored into them. Fails when the open records cannot say
// which runs they hold: then nothing is added.
Outcome AddBackRuns(const QString& file, AddedBack& added);

} // namespace keyflow
