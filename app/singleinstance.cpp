// The lock file that lets one copy of the program run from a portable folder.
#include "singleinstance.h"

#include "text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keyflow {

namespace {
    // Why the name could not be opened as a lock file, in the learner's words.
    QString OpenFailure(int error)
    {
        switch (error) {
        case ELOOP:
            return QStringLiteral("シンボリックリンクです");
        case EISDIR:
            return QStringLiteral("フォルダです");
        case EACCES:
        case EPERM:
            return QStringLiteral("開く権限がありません");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
        }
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

void SingleInstance::notUsed(const QString& why)
{
    m_notice = QStringLiteral("同じフォルダのKeyflowを一つだけ起動するためのロックのファイルを使えないので、使わずに"
                              "起動しました（%1）。このフォルダのKeyflowを同時にもう一つ起動しないでください。")
                   .arg(why)
        + CrLf + CrLf + QStringLiteral("　") + m_path;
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
        notUsed(OpenFailure(errno));
        return true;
    }
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        notUsed(S_ISREG(st.st_mode) ? QStringLiteral("ほかのユーザーのファイルです")
                                    : QStringLiteral("普通のファイルではありません"));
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
        notUsed(QString::fromLocal8Bit(std::strerror(error)));
        return true;
    }
    m_fd = fd;
    return true;
}

} // namespace keyflow
