// The request file by which a refused second copy brings the running window to the front.
#include "showrequest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keyflow {

namespace {
    bool IsRequestOfThisUser(const QByteArray& path)
    {
        struct stat st { };
        return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    }
} // namespace

QString ShowRequestPath(const QString& folder)
{
    return QDir::cleanPath(folder + QStringLiteral("/keyflow.show"));
}

void AskRunningCopyToShow(const QString& folder)
{
    const QByteArray path = QFile::encodeName(ShowRequestPath(folder));
    // Only a new file is made, so nothing that already has the name is ever opened: a request still
    // waiting is the same request, and anything else there is not this program's to touch.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

void BringToFront(QWidget* window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
        if (modal->isMinimized())
            modal->showNormal();
        modal->raise();
        modal->activateWindow();
    }
}

ShowRequests::ShowRequests(const QString& folder, QWidget* window)
    : m_folder(folder)
    , m_window(window)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ShowRequests::takeRequest);
    m_watcher.addPath(folder);
    // A request left before the watch began, by a copy refused while this one was starting.
    takeRequest();
}

void ShowRequests::takeRequest()
{
    const QByteArray path = QFile::encodeName(ShowRequestPath(m_folder));
    if (!IsRequestOfThisUser(path) || ::unlink(path.constData()) != 0)
        return;
    BringToFront(m_window);
}

} // namespace keyflow
