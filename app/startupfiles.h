#pragma once

#include <QString>

#include <thread>

namespace keyflow {

// The start's work on files that needs no window, done on a thread of its own while the practice
// window's controls are built: the runtime files' verification and, only once every file has passed,
// loading SQLite from the program folder. The start still reports what it found at the same point
// and in the same order as when it did the work there itself.
class StartupFiles {
public:
    // Starts the work on the files of the program folder.
    explicit StartupFiles(const QString& programFolder);
    // Waits for the work when nobody asked for its outcome.
    ~StartupFiles();
    StartupFiles(const StartupFiles&) = delete;
    StartupFiles& operator=(const StartupFiles&) = delete;

    // Waits for the work; the message of the first runtime file that failed, empty when all passed
    // (SQLite is then loaded, unless it could not be: the start's own load says so).
    const QString& runtimeFileProblem();

private:
    QString m_problem;
    std::thread m_work;
};

} // namespace keyflow
