// A learner's text file read and cleaned for typing, and split into sentences.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace keyflow {

// The largest text the program reads or saves: a whole novel, its readings made within a second or
// two. A larger file is refused with a message rather than read.
inline constexpr qint64 MaxTextMegabytes = 2;
inline constexpr qint64 MaxTextBytes = MaxTextMegabytes * 1024 * 1024;

struct TextRead {
    QString text; // NFKC, LF line ends, only characters that can be typed, single spaces
    int skipped = 0; // characters left out because no key types them (an emoji counts once)
    QString error; // for the learner where the text cannot be used; empty otherwise
};

// The text of the bytes: UTF-8 only (a BOM at the start is ignored), NFKC (full-width digits and
// letters, half-width katakana), latin letters without their accents, tabs as spaces, a run of
// spaces as one; control characters, emoji and other characters no key can type are left out and
// counted. `name` names the text in the error texts.
TextRead CleanText(QByteArrayView bytes, const QString& name);
// The same from a file, refused without being read where it is larger than MaxTextBytes or is not
// a regular file.
TextRead ReadTextFile(const QString& path);

// The message for `count` characters left out; empty for none.
QString SkippedCharactersText(int count);

// The longest sentence passed on: a longer run of text (a line without an end) is cut.
inline constexpr qsizetype MaxSentenceLength = 200;

// The sentences of a cleaned text: each line is split after 。 ！ ？ (and after a . followed by a
// space), with the punctuation and closing brackets right after it, but not inside 「」; spaces at the
// ends dropped, empty sentences left out. A sentence longer than MaxSentenceLength is cut after its
// last 、 or space within that length, or at that length where it has none.
QStringList SplitSentences(QStringView text);

} // namespace keyflow
