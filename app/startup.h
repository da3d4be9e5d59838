// The start-up's steps around the practice window, and the records' folders.
#pragma once

#include <QString>
#include <QStringList>

#include <future>

namespace keyflow {

class SingleInstance;

// The start-up's steps around the practice window, in their order; each ends the program with its
// message when it fails, before the window shows.

// One copy at a time: a second copy says so, asks the running copy to the front and ends.
void StartupChecks(SingleInstance& instance);

// The files delivered beside the program verified on a thread of their own, while the window's
// controls, which load none of them, are built; then the verdict waited for, which ends the program
// with the message of the first file that fails, before anything of them is loaded.
std::future<QString> VerifyRuntimeFilesMeanwhile();
void EndUnlessVerified(std::future<QString>& verified);

// The records folder made the learner's alone, SQLite from the program folder (ending without a
// message when it cannot be loaded), the practice records opened, brought to the program's version
// and checked, and the runs the side file kept stored. Returns what the learner is to be told once
// the window shows; usually nothing.
QStringList OpenDatabase();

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
