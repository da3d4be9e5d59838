// The program's paths: the folder separator, the program folder, the data root, the cues.
#pragma once

#include <QString>

namespace keyflow {

// The folder separator used by every path the program builds.
inline constexpr QChar PathSeparator = u'/';

// The part of the path before its last separator; the last character is never taken as one.
QString ParentFolder(const QString& path);

// True when a plain (non-hidden) file exists at the path.
bool FileExists(const QString& path);

// True when a folder exists at the path; false for an empty path, a missing one or a file.
bool FolderExists(const QString& path);

// The folder of the running program file, and its parent, the data root.
QString ProgramFolder();
QString DataRoot();

// The path a cue name stands for: a bare name lies in the folder "wav" of the data root,
// a name that holds a separator is taken as it is.
QString CuePath(const QString& name, const QString& dataRoot);

} // namespace keyflow
