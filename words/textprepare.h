// A learner's text made ready to type: its sentences with readings, kept in the readings file.
#pragma once

#include "readermodule.h"
#include "yomifile.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace keyflow {

// Called while readings are made, after every few sentences: `done` of `total` sentences read.
// False stops the making (the learner cancelled); nothing is written then.
using ReadingProgress = std::function<bool(qsizetype done, qsizetype total)>;

// The words of a cancelled making of readings.
QString CancelledText();

// The readings file brought up to date with the text's sentences. A line whose surface is a
// sentence of the text (or lines that are the pieces of one) is kept as it stands, whether the
// reader made it or the learner changed it, wherever it stood in the file; a sentence without one
// is read anew. A line left over whose reading the learner changed is set aside (YomiFile), and
// comes back if its sentence does. The time stamps of the files play no part: only what they hold.
// The reader is opened only when a sentence needs reading or a left-over line needs comparing; an
// error (no reader for a sentence, cancelled) is set in `error`, and the result is then empty.
YomiFile UpdateReadings(const QStringList& sentences, const YomiFile& old, const OpenReader& openReader,
    const ReadingProgress& progress, QString& error);

struct PreparedText {
    QString yomiPath;
    YomiFile yomi; // yomi.lines are typed, in order
    int unreadLines = 0; // lines with a word still without a reading: the learner checks the readings first
    QString error; // the text cannot be typed; yomi is empty
    QString notice; // for the learner beside a text that can be typed: characters left out, a file not written
};

// Reads the text at the path, updates its readings file (writing it where it changed) and gives the
// lines to type. A readings file that cannot be read, or is not UTF-8, is an error and is left as it
// is, so that nothing the learner wrote is lost.
PreparedText PrepareText(const QString& textPath, const OpenReader& openReader, const ReadingProgress& progress = {});

} // namespace keyflow
