// The practice window's folder check, frame and shutdown.
#include "frmkf.h"

#include "appinfo.h"
#include "frmkfstyle.h"
#include "keypreview.h"
#include "messages.h"
#include "paths.h"
#include "recordsfile.h"
#include "savesequence.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace keyflow {

using namespace practice;

void frmKF::ChkFolders(const QString& pLstFld)
{
    if (pLstFld.isEmpty())
        return;
    for (const QString& name : pLstFld.split(u',')) {
        const QString path = DataRoot() + PathSeparator + name;
        if (!FolderExists(path)) {
            MessageAndEnd(
                QStringLiteral("次のフォルダが存在しません。\r\n次のフォルダを作成してください。\r\n\r\n　") + path);
        }
    }
}

void frmKF::SetUpFrame()
{
    setWindowTitle(windowTitle() + u' ' + QString::fromLatin1(AppTitle) + QStringLiteral(".exe Ver")
        + QString::number(AppVersionMajor) + u'.' + QString::number(AppVersionMinor) + u'.'
        + QString::number(AppVersionRevision));
    NormalKeyColor = White;
    TargetKeyColor = White;
    setFixedSize(OuterSize);
    moveToTopCentre();
    if (!m_keyPreview) {
        m_keyPreview = new KeyPreview(
            this, [this](int key, bool repeat) { KeyDown(key, repeat); }, [this](int key, bool) { KeyUp(key); },
            // Releases that go to another window never come here: no box stays down.
            [this] { m_keyboard->releaseAllKeys(); });
    }
}

void frmKF::closeEvent(QCloseEvent* event)
{
    // A run being stored is never cut off; the window can be closed once it is stored.
    if (m_save->saving()) {
        event->ignore();
        return;
    }
    // The program ends with its window; the records are closed first.
    event->accept();
    CloseRecords();
    EndProgram(0);
}

void frmKF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        Activate();
        // The window manager adds its frame after the window is mapped; the outer size is then
        // set to the designed one.
        QTimer::singleShot(0, this, &frmKF::fitOuterFrame);
        QTimer::singleShot(250, this, &frmKF::fitOuterFrame);
    }
}

void frmKF::moveToTopCentre()
{
    // A screen narrower than the window leaves its left edge off the screen by half the difference.
    const QScreen* screen = isVisible() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.x() + static_cast<int>((area.width() - OuterSize.width()) * 0.5f), area.y());
}

void frmKF::fitOuterFrame()
{
    const QSize frame = frameGeometry().size() - size();
    if (frame == QSize(0, 0) || frame.width() < 0 || frame.height() < 0)
        return;
    const QSize client = OuterSize - frame;
    if (client != size())
        setFixedSize(client);
    moveToTopCentre();
}

} // namespace keyflow
