// The care of the records once the practice window is up: their checks, the daily backup and the restore offer.
#pragma once

#include "outcome.h"

#include <QObject>
#include <QString>

namespace keyflow {

class Clock;
class Notices;

// What is done for the records once the practice window is up, without keeping the learner waiting:
// the day summaries compared with the tables and the whole file checked, both on a thread of their
// own (the summaries made anew when another program changed the tables), then the day's backup. What they find
// reaches the learner through the notices; a damaged file is offered its newest good backup, and
// restored from it when the learner agrees.
class RecordsCare : public QObject {
    Q_OBJECT
public:
    RecordsCare(const QString& databasePath, const QString& backupFolder, const Clock& clock, Notices& notices,
        QObject* parent = nullptr);

    // Returns at once.
    void start();

signals:
    // Once all of it is done: the day's backup made or given up, or the damaged file's restore
    // offered and answered.
    void finished();

private:
    void mendDaySummaries();
    void checkWholeFile();
    void fileChecked(const Outcome& check, const QString& backup);
    void restore(const QString& backup);
    void startBackup();

    QString m_databasePath;
    QString m_backupFolder;
    const Clock& m_clock;
    Notices& m_notices;
    bool m_backupDone = false;
};

} // namespace keyflow
