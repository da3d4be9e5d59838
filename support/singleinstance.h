#pragma once

#include <QString>

namespace keyflow {

// Holds a lock for the whole run so that a second copy of the program can tell one is running.
// The kernel releases the lock when the process ends in any way, a SIGKILL included.
class SingleInstance {
public:
    explicit SingleInstance(const QString& programPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the lock; false when another copy holds it.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace keyflow
