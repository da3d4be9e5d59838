// The records' folders and files kept the learner's alone.
#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QString>

namespace keyflow {

// The learner's records are theirs alone: db/ and db/backup/ are folders of the learner's only
// (0700), and every file the program writes there is the learner's only (0600). Nothing here
// follows a symbolic link or changes anything that belongs to another user.

// What a name is, seen without following a link; "own" means of this user.
enum class EntryKind { Missing, OwnFile, OwnFolder, Link, Foreign, Other };
EntryKind KindOf(const QString& path);

// Takes the rights of group and others off the folder and off every regular file of this user
// directly in it. Fails when the folder is no real folder of this user; then nothing is changed.
Outcome TightenFolder(const QString& folder);

// Readies a folder for the program's files: makes it (0700) when it is missing, takes the rights of
// group and others off it when it is there. A failure says why it cannot be used, in the learner's
// words (a link, another user's folder, a file of that name, or the system's reason).
Outcome PreparePrivateFolder(const QString& folder);

// A new empty file of the learner's alone; a name that is there, a dangling link included, is
// never opened.
Outcome CreatePrivateFile(const QString& path);

// Copies the file into a new file of the learner's alone and syncs it to the disk; nothing is left
// at `to` when it fails.
Outcome CopyToPrivateFile(const QString& from, const QString& to);

// Puts a file of the learner's alone with these bytes in place of the name, whole or not at all:
// written beside it under a new name, synced, then renamed over it. A link under the name is
// replaced, never followed; a folder or anything else that is no regular file of the learner's is
// left as it is, and refused.
Outcome ReplacePrivateFile(const QString& path, const QByteArray& bytes);

// Renames the file; never replaces anything that has the new name.
Outcome MoveWithoutReplacing(const QString& from, const QString& to);

// Syncs a file, or a folder's entries, to the disk.
Outcome SyncToDisk(const QString& path);

// Takes the rights of group and others off an open file, so that a file that follows the learner's
// umask is still never wider than 0600.
void NarrowToOwner(int fd);

} // namespace keyflow
