// The files the start verifies before anything is loaded: the program's runtime libraries, its modules
// and its data files.
#pragma once

#include <QString>

namespace keyflow {

struct RuntimeFile {
    const char* path; // where it lies in the portable folder, as "bin/qtbase_ja.qm"
    const char* messageName; // how messages name it (lower case)
    const char* fingerprint; // the fingerprint of the file the build delivers
};

// The delivered files, in the order they are verified; generated at build time.
extern const RuntimeFile RuntimeFiles[];
extern const int RuntimeFileCount;

// Checks each delivered file in order: empty when every file passes, otherwise the message of the
// first that is missing, open to changes by another user, unreadable or changed.
QString RuntimeFileProblem(const QString& dataRoot);

} // namespace keyflow
