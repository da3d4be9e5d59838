#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace keyflow {

class SqliteFileBackup;

// The daily copy of the practice database, db/backup/kf-<yyyymmdd>.sqlite3, made with SQLite's
// online backup a few pages at a time from the event loop, so that practice goes on meanwhile and a
// run is stored between two steps. A copy is kept only when it passes SQLite's integrity check;
// the newest seven are kept; the check runs on a thread of its own, since it reads the whole copy.
// A failure writes one line to standard error and nothing else.
class DailyBackup : public QObject {
    Q_OBJECT
public:
    static constexpr int KeptCopies = 7;
    // Pages copied per step: a step takes well under a millisecond.
    static constexpr int PagesPerStep = 16;

    DailyBackup(
        const QString& databasePath, const QString& backupFolder, const QDate& today, QObject* parent = nullptr);
    ~DailyBackup() override;

    // Returns at once. Nothing happens when today's copy exists already.
    void start();
    bool isRunning() const;

    // kf-<yyyymmdd>.sqlite3
    static QString CopyName(const QDate& day);
    // Removes all but the `keep` copies with the newest dates in their names.
    static void PruneCopies(const QString& folder, int keep);

signals:
    // After a copy was made (true) or given up (false); not when today's copy existed.
    void finished(bool made);

private:
    void stepCopy();
    void completeCopy();
    void keepCopy();
    void fail(const QString& reason);
    QString temporaryPath() const;

    QString m_databasePath;
    QString m_folder;
    QDate m_today;
    std::unique_ptr<SqliteFileBackup> m_backup;
    QTimer m_timer;
    qint64 m_busySinceMs = -1;
    bool m_checking = false;
};

// Starts today's backup of <data root>/db/kf.sqlite3, owned by `owner`; used once the practice
// window is on the screen.
void StartDailyBackup(QObject* owner, const QDate& today);

} // namespace keyflow
