// The readings file kept beside a learner's text: its form, reading and writing it.
#pragma once

#include "wordlist.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace keyflow {

// <name>.yomi.tsv holds a text's readings in the word-list form, "表記<TAB>よみ" a line, one line for
// each piece of the text that is typed, in the text's order, so that the learner can correct a
// reading in the window or by hand. Below them, as comment lines "#<TAB>表記<TAB>よみ", the readings
// the learner gave sentences that have left the text, kept in case they come back.
struct YomiFile {
    QList<Word> lines;
    QList<Word> setAside;
    bool operator==(const YomiFile&) const = default;
};

// The readings file of the text at the path: the same folder and name, ".yomi.tsv" for ".txt".
QString YomiPath(const QString& textPath);

// The file's lines; blank lines and other comment lines are left out, readings as CleanReading
// makes them (latin letters keep their case).
YomiFile ParseYomiFile(QStringView text);
// The file's bytes, with a header that says what it is and how it is kept; `textName` is the
// text's file name.
QByteArray FormatYomiFile(const YomiFile& file, const QString& textName);

struct YomiRead {
    YomiFile file;
    QByteArray bytes; // as they were read
    bool exists = false;
    QString error; // a file there that cannot be read or is not UTF-8; it is then left as it is
};
YomiRead ReadYomiFile(const QString& path);

} // namespace keyflow
