// The daily backup of the practice database and the rotation of its copies.
#pragma once

#include "outcome.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace keyflow {

class SqliteFileBackup;

// The daily copy of the practice database, db/backup/kf-<yyyymmdd>.sqlite3, made with SQLite's
// online backup a few pages at a time from the event loop, so that practice goes on meanwhile and a
// run is stored between two steps. A copy is kept only when it passes SQLite's integrity check,
// which runs on a thread of its own since it reads the whole copy.
//
// The folder and the copies are the learner's alone (0700, 0600). Only regular files of the learner
// named like copies are copies: a link or another user's file is never written, counted or removed,
// and a folder that is a link or another user's is not used at all. The copy just made is always
// kept, with the newest copies that pass their check up to seven in all, and the newest copy written
// in the last seven days however much the others hold; a copy that fails its check is removed. A
// copy's age is what it holds, never the day in its name, which a clock set wrong gave it: the moment
// of its newest run, then how far its rows go (a later copy of the same history holds more, whatever
// the clock said), then its time of change. Each copy is checked once: a note beside them remembers
// the copies found good by their size and time of change, so that a start reads only a copy it has
// not seen.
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

    // What the learner is to be told about the last start: why the day's copy could not be made, or
    // which copies failed their check and were removed. Empty when there is nothing to tell.
    const QString& report() const { return m_report; }

    // kf-<yyyymmdd>.sqlite3
    static QString CopyName(const QDate& day);
    // The note of the copies found good, in the folder of the copies.
    static QString NoteName();
    // The copies in the folder, newest first by what they hold: regular files of the learner named for
    // a real day.
    static QStringList CopiesNewestFirst(const QString& folder);
    // A copy's check: it passes SQLite's integrity check and holds the practice table. Fault::Damaged
    // or Fault::NotADatabase for a copy of no use.
    static Outcome CheckCopy(const QString& path);

signals:
    // After a copy was made (true) or given up (false); not when today's copy existed.
    void finished(bool made);

private:
    struct Checked;

    void stepCopy();
    void completeCopy();
    void keepCopy(const Checked& checked);
    void fail(const QString& reason);
    QString temporaryPath() const;
    QString todaysPath() const;

    QString m_databasePath;
    QString m_folder;
    QDate m_today;
    std::unique_ptr<SqliteFileBackup> m_backup;
    QTimer m_timer;
    qint64 m_busySinceMs = -1;
    bool m_checking = false;
    QString m_report;
};

} // namespace keyflow
