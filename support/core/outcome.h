// The Outcome every layer fails with.
#pragma once

#include <QString>

namespace keyflow {

// What a failure means for the learner's records.
enum class Fault {
    None,
    Locked, // another program holds the file for longer than a run may wait
    ReadOnly, // the file or its folder may not be written
    Missing, // there is no such file
    NotADatabase, // the file is no practice database, or one of another shape
    Newer, // written by a newer version of the program
    Damaged, // SQLite finds the file damaged
    DiskFull, // no room for the write
    Other
};

// The outcome of everything that can fail below the windows: the access layer, the store and their
// files. Nothing there shows a message or ends the program; the windows decide what the learner sees.
struct [[nodiscard]] Outcome {
    Fault fault = Fault::None;
    // What the learner is told, complete: empty on success.
    QString errorText;
    // SQLite's or the system's own words about the failure, when there are any.
    QString message;

    bool ok() const { return fault == Fault::None; }
    static Outcome failure(Fault fault, const QString& errorText, const QString& message = QString())
    {
        return Outcome { fault == Fault::None ? Fault::Other : fault, errorText, message };
    }
};

} // namespace keyflow
