#include "singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keyflow {

namespace {
    void SayNotUsed(const QByteArray& path, const char* why)
    {
        std::fprintf(stderr, "Keyflow: the lock file %s is not used (%s); the program starts without it\n",
            path.constData(), why);
        std::fflush(stderr);
    }
} // namespace

SingleInstance::SingleInstance(const QString& lockPath)
    : m_path(QDir::cleanPath(lockPath))
{
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SingleInstance::acquire()
{
    if (m_fd >= 0)
        return true;
    if (!QFileInfo(QFileInfo(m_path).path()).isDir())
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    // No link is followed and nothing but a regular file is locked: a name planted by someone else
    // never decides whether the learner may start.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        SayNotUsed(path, std::strerror(errno));
        return true;
    }
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        SayNotUsed(path, "not a regular file of this user");
        return true;
    }
    // Anyone who can open the file could hold the lock; only the learner may.
    if ((st.st_mode & 077) != 0)
        ::fchmod(fd, 0600);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;
        SayNotUsed(path, std::strerror(error));
        return true;
    }
    m_fd = fd;
    return true;
}

} // namespace keyflow
