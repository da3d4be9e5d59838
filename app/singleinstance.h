// The lock that lets one copy of the program run from a portable folder.
#pragma once

#include <QString>

namespace keyflow {

// Holds a lock for the whole run on a file beside the database, so that every copy started from
// the same portable folder sees it, whatever its environment. The kernel releases the lock when
// the process ends in any way, a SIGKILL included.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False only when another copy holds the lock. A lock file that is not a regular file of this
    // user, or that cannot be opened or locked, never keeps the learner from practising: the program
    // starts, and notice() says why the lock file was not used. A missing folder is left to the
    // folder check that follows.
    bool acquire();
    QString lockPath() const { return m_path; }
    // What the learner is to be told about the lock file; empty when it was used.
    const QString& notice() const { return m_notice; }

private:
    void notUsed(const QString& why);

    QString m_path;
    QString m_notice;
    int m_fd = -1;
};

} // namespace keyflow
