// The checks of the records and the day's backup, once the practice window is up.
#include "recordscare.h"

#include "backup.h"
#include "clock.h"
#include "daysummary.h"
#include "dbcheck.h"
#include "faulttext.h"
#include "messages.h"
#include "notices.h"
#include "recordsfile.h"
#include "restore.h"
#include "text.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>

#include <memory>

namespace keyflow {

RecordsCare::RecordsCare(
    const QString& databasePath, const QString& backupFolder, const Clock& clock, Notices& notices, QObject* parent)
    : QObject(parent)
    , m_databasePath(databasePath)
    , m_backupFolder(backupFolder)
    , m_clock(clock)
    , m_notices(notices)
{
}

void RecordsCare::start()
{
    checkWholeFile();
}

void RecordsCare::mendDaySummaries()
{
    bool rebuilt = false;
    const Outcome mended = MendDaySummaries(rebuilt);
    if (!mended.ok()) {
        m_notices.post(QStringLiteral("日ごとの集計が記録と合わないので作り直そうとしましたが、できませんでした。"
                                      "記録の画面の日ごとの回数が記録と違うことがあります。")
            + CrLf + CrLf + RecordsFailureText(mended, m_databasePath));
    }
}

void RecordsCare::checkWholeFile()
{
    struct Found {
        bool summariesAgree = true;
        Outcome check;
        QString backup;
    };
    const auto found = std::make_shared<Found>();
    // Both read the whole history: on a thread of their own, so that the window never waits for them.
    // A count that cannot be made now (a lock, a damaged page) is left to a later start.
    QThread* worker = QThread::create([found, path = m_databasePath, folder = m_backupFolder] {
        bool agree = true;
        found->summariesAgree = !DaySummariesAgreeIn(path, agree).ok() || agree;
        found->check = CheckWholeFile(path);
        if (found->check.fault == Fault::Damaged)
            found->backup = NewestGoodBackup(folder);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, found] {
        if (!found->summariesAgree && found->check.fault != Fault::Damaged)
            mendDaySummaries();
        fileChecked(found->check, found->backup);
    });
    worker->start(QThread::LowPriority);
}

void RecordsCare::fileChecked(const Outcome& check, const QString& backup)
{
    if (check.fault != Fault::Damaged) {
        // Whatever else kept the check from its end, the backup meets it too and says so.
        startBackup();
        return;
    }
    // A damaged file is not copied over the good copies: the offer to restore comes instead.
    const QString damage
        = QStringLiteral("記録のファイルに壊れているところが見つかりました（%1）。").arg(check.errorText) + CrLf + CrLf
        + IndentedPath(m_databasePath) + CrLf + CrLf;
    if (backup.isEmpty()) {
        m_notices.post(damage
            + QStringLiteral("戻せるバックアップがありません。記録の画面の「書き出し」で、読める記録をCSVのファイルに"
                             "残しておいてください。"));
        emit finished();
        return;
    }
    m_notices.ask(damage
            + QStringLiteral(
                "次のバックアップから記録を戻せます。いまのファイルは別の名前で残し、このバックアップのあと"
                "の記録は、読めるかぎりそのファイルから戻します。いま戻しますか。")
            + CrLf + CrLf + IndentedPath(backup),
        QStringLiteral("戻す"), QStringLiteral("あとで"), [this, backup](bool now) {
            if (now)
                restore(backup);
            else
                emit finished();
        });
}

void RecordsCare::restore(const QString& backup)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Restored restored = RestoreRecords(m_databasePath, backup);
    QApplication::restoreOverrideCursor();
    // Without the records the learner's next run could not be kept: that ends the program, as at start.
    if (!RecordsAreOpen())
        MessageAndEnd(restored.outcome.ok() ? FaultCause(Fault::Other) : restored.outcome.errorText);
    if (!restored.outcome.ok()) {
        m_notices.post(restored.outcome.errorText);
        emit finished();
        return;
    }
    m_notices.post(restored.report());
    startBackup();
}

void RecordsCare::startBackup()
{
    auto* backup = new DailyBackup(m_databasePath, m_backupFolder, m_clock.now().date(), this);
    m_backupDone = false;
    connect(backup, &DailyBackup::finished, this, [this, backup] {
        m_backupDone = true;
        m_notices.post(backup->report());
        backup->deleteLater();
        emit finished();
    });
    backup->start();
    // Today's copy is there already: nothing was started, and nothing is to be told.
    if (!m_backupDone && !backup->isRunning()) {
        backup->deleteLater();
        emit finished();
    }
}

} // namespace keyflow
