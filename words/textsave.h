// The learner's texts folder: its texts, their names, and saving a new text into it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace keyflow {

// <root>/texts, where the learner's own texts are kept.
QString TextsFolder(const QString& dataRoot);

// The texts (*.txt, regular files) in the folder, by file name.
QStringList FindTexts(const QString& folder);

// What is wrong with a name the learner gave a new text, for the learner; empty where it can be
// used. A name is one file name: no path separators, no characters other systems refuse in names
// (: * ? " < > |), no control characters, not starting with a dot, not too long. A ".txt" typed at
// its end is not part of it.
QString TextNameProblem(const QString& name);
// The name as saved: spaces at its ends and a typed ".txt" left out.
QString TextName(const QString& name);

enum class TextSaveResult { Saved, NameTaken, Failed };
struct TextSave {
    TextSaveResult result = TextSaveResult::Failed;
    QString path; // of the text, where it was saved or the name is taken
    QString error; // for the learner, where it failed
};

// Saves the text as <folder>/<name>.txt (UTF-8, LF line ends, a line end at the end), making the
// folder where it is missing. A name already taken is left alone (NameTaken) unless `replace` is
// set, after the caller asked the learner. An empty text, a text larger than MaxTextBytes and a name
// TextNameProblem refuses fail with the reason.
TextSave SaveText(const QString& folder, const QString& name, const QString& text, bool replace);

// Writes the bytes as a regular file at the path, all or nothing: written beside it and renamed
// over it, a symbolic link there replaced rather than followed.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& error);

} // namespace keyflow
