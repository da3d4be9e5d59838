// The request by which a refused second copy brings the running window to the front.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

class QWidget;

namespace keyflow {

// A second copy that was refused asks the running one to bring its window to the front, through a
// request file in the lock's folder: the learner who started the program again is looking for it.
QString ShowRequestPath(const QString& folder);

// Leaves the request for the copy that holds the lock. Nothing is created or written through a name
// that is not a regular file of this user.
void AskRunningCopyToShow(const QString& folder);

// Brings a minimised window back, raises and activates it; a modal window open over it comes up too,
// since that is what waits for the learner.
void BringToFront(QWidget* window);

// Watches the folder while it lives and brings the window to the front for each request, taking the
// request away. A name that is not a regular file of this user is left alone and never acted on.
class ShowRequests final : public QObject {
    Q_OBJECT
public:
    ShowRequests(const QString& folder, QWidget* window);

private:
    void takeRequest();

    QString m_folder;
    QWidget* m_window;
    QFileSystemWatcher m_watcher;
};

} // namespace keyflow
