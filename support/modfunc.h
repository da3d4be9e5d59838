#pragma once

#include <QString>

namespace keyflow {

class CuePlayer;

// The folder separator used by every path the program builds.
inline constexpr QChar PathSeparator = u'/';

// Display width in half-width cells: the number of bytes the text takes in code page 932.
// A character that code page 932 cannot represent counts as one full-width character (2).
qint16 AnsiByteLen(const QString& text);

// The text cut or padded with spaces to exactly `width` cells. A full-width character that would
// cross the width is dropped whole. Spaces go in front when rightAlign is true, behind otherwise.
QString PadToWidth(const QString& text, int width, bool rightAlign);

// True when the text is not empty and holds only the ASCII digits 0 to 9.
bool IsDigitsOnly(const QString& text);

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

// Plays a cue in the background through the player; never reports anything.
void PlaySoundCue(CuePlayer& player, const QString& name);

} // namespace keyflow
