// The practice window's start-up checks, frame and shutdown.
#include "frmkf.h"

#include "appinfo.h"
#include "dbcheck.h"
#include "frmkfstyle.h"
#include "keypreview.h"
#include "keytable.h"
#include "messages.h"
#include "modfunc.h"
#include "runsaver.h"
#include "runtimefiles.h"
#include "singleinstance.h"
#include "sqliteaccess.h"
#include "startupfiles.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace keyflow {

using namespace practice;

void frmKF::Load()
{
    StartupChecks();
    SetUpFrame();
    OpenDatabase();
}

void frmKF::StartupChecks(StartupFiles* files)
{
    m_instance = std::make_unique<SingleInstance>(DataRoot() + QStringLiteral("/db/keyflow.lock"));
    if (!m_instance->acquire())
        MessageAndEnd(QStringLiteral("このプログラムは多重起動できません。"));
    if (files) {
        if (const QString& problem = files->runtimeFileProblem(); !problem.isEmpty())
            MessageAndEnd(problem);
    } else {
        VerifyRuntimeFiles(ProgramFolder());
    }
    ChkFolders(QStringLiteral("db"));
}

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
            this, [this](int key) { KeyDown(key); }, [this](int key) { KeyUp(key); });
    }
}

void frmKF::OpenDatabase()
{
    if (LoadSqliteLibraries(QString()) != 0)
        SilentEnd(QStringLiteral("SQLiteのライブラリを読み込めません: ") + ProgramFolder()
            + QStringLiteral("/libsqlite3.so.0"));
    OpenPracticeDb(DataRoot() + QStringLiteral("/db/kf.sqlite3"));
    // A database that cannot keep a run is reported now, not after the learner has typed one.
    const QString problem = CheckPracticeDb();
    if (!problem.isEmpty()) {
        ClosePracticeDb();
        MessageAndEnd(problem);
    }
    // Every write from here on, a finished run's above all, overwrites one journal in place.
    KeepJournalBetweenWrites();
    // A database from before the letters were kept gets their table; its runs stay as they are. A
    // database that cannot take it starts as before: the first store that fails says why.
    EnsureKeyTable();
    StorePendingRuns(nullptr, m_messages);
}

void frmKF::closeEvent(QCloseEvent* event)
{
    // A run being stored is never cut off; the window can be closed once it is stored.
    if (m_storing) {
        event->ignore();
        return;
    }
    // The program ends with its window; the records are closed first.
    event->accept();
    ClosePracticeDb();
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
