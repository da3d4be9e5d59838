// The start-up's steps around the practice window, and the records' folders.
#pragma once

#include "outcome.h"

#include <QString>
#include <QStringList>

#include <future>

namespace keyflow {

class SingleInstance;

// The start-up's steps around the practice window, in their order; each ends the program with its
// message when it fails, before the window shows.

// One copy at a time: a second copy says so, asks the running copy to the front and ends.
void StartupChecks(SingleInstance& instance);

// The records as a thread opened them while the practice window's controls were built: whether it
// tried, SQLite's loading, the records' opening and what it said of another program's lock.
struct OpenedRecords {
    bool tried = false;
    Outcome loaded;
    Outcome opened;
    QString locked;
};

// What the start prepares on a thread of its own while the window's controls, which load none of the
// delivered files and read no records, are built: the files delivered beside the program verified
// (the first failing file's message, or nothing), then, once they pass and the records folder is
// there, SQLite loaded from the program folder and the practice records opened, migrated and checked.
struct PreparedStart {
    QString problem;
    OpenedRecords records;
};
std::future<PreparedStart> PrepareStartMeanwhile();

// Waits for the thread: a delivered file that fails ends the program with its message, before
// anything of the files is loaded or the records are touched; otherwise returns the records' opening.
OpenedRecords EndUnlessVerified(std::future<PreparedStart>& prepared);

// The records folder made the learner's alone, SQLite from the program folder (ending without a
// message when it cannot be loaded), the practice records opened, brought to the program's version
// and checked (ending with the message when they cannot keep a run), and the runs the side file kept
// stored. What the thread already did is not done again. Returns what the learner is to be told once
// the window shows; usually nothing.
QStringList OpenDatabase(OpenedRecords opened = {});

// Why a second copy may not start, in the learner's words, with the folder it was started from.
QString SecondCopyCause();

// <data root>/db, <data root>/db/kf.sqlite3 and <data root>/db/backup.
QString RecordsFolder();
QString DatabasePath();
QString BackupFolder();

// Takes the rights of group and others off db/ and db/backup/ and off every file of the learner's in
// them, as an install made before they were kept private left them.
void TightenRecordsFolders();

} // namespace keyflow
