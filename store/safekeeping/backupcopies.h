#pragma once

// The copies in the backup folder: which files are copies, what each holds, their order newest first
// by what they hold, and the note of the copies already found good.

#include <QHash>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <vector>

namespace keyflow {

// The day of a name "kf-yyyymmdd" followed by one of the endings, or an empty text.
QString DayOfName(QStringView name, std::initializer_list<QStringView> endings);

// What a copy holds, read from it: the moment of its newest run, and how far its rows go (the highest
// row of its alphabet runs and of its Japanese drills added up, which only grow as runs are stored,
// whatever the clock says). A copy that cannot be read holds nothing known.
struct CopyHolding {
    QString newestRun; // "yyyy/MM/dd hh:mm:ss", empty for none
    qint64 rows = -1;
};
bool HoldsNewer(const CopyHolding& a, const CopyHolding& b);
CopyHolding ReadHolding(const QString& path);

// What a start that ended during a copy leaves behind: the copy and its journal.
bool IsLeftover(QStringView name);

// A copy as the folder holds it: its name's day, what tells a changed file from the one that was
// checked, and what it holds.
struct BackupCopy {
    QString day; // yyyymmdd
    QString name;
    qint64 size = 0;
    qint64 changedNs = 0;
    CopyHolding holding;
    QString stamp() const { return QStringLiteral("%1\t%2").arg(size).arg(changedNs); }
};

// The copies: regular files of the learner named for a real day; nothing else in the folder is one.
// In the folder's order: what they hold is not read here.
std::vector<BackupCopy> ListCopies(const QString& folder);

// Newest first by what they hold, whatever the name says: a copy made while the clock was wrong is as
// old as its runs. Then by when the file was written, then by name.
void SortNewestFirst(std::vector<BackupCopy>& copies);

// Whether the copy was written in the seven days up to now, by the system's clock.
bool WrittenThisWeek(const BackupCopy& copy);

// The note: one line per copy found good, "name<TAB>size<TAB>time of change in ns".
QHash<QString, QString> ReadNote(const QString& path);
void WriteNote(const QString& path, const std::vector<BackupCopy>& good);

} // namespace keyflow
