// The runtime files delivered beside the program, and their verification at start.
#pragma once

#include <QString>

namespace keyflow {

struct RuntimeFile {
    const char* fileName; // looked for in the program folder
    const char* messageName; // how messages name it (lower case)
    const char* fingerprint; // the fingerprint of the file the build delivers
};

// The delivered runtime files, in the order they are verified; generated at build time.
extern const RuntimeFile RuntimeFiles[];
extern const int RuntimeFileCount;

// Checks each delivered runtime file in order; the first that is missing, unreadable or changed
// ends the program with its message. Returns only when every file passes.
void VerifyRuntimeFiles(const QString& programFolder);

// The check itself: empty when every file passes, otherwise the message of the first failure.
QString RuntimeFileProblem(const QString& programFolder);

} // namespace keyflow
