// The readings of a text's sentences: words read by the reader, joined, long sentences split.
#pragma once

#include "sentencereader.h"
#include "wordlist.h"

#include <QList>
#include <QString>

namespace keyflow {

// A sentence longer than this many kana is typed in pieces, split after 、 (or a 。 ！ ？ inside 「」).
inline constexpr int LongSentenceKana = 60;

struct TextWord {
    QString surface;
    QString reading; // in hiragana; an unread word's reading is its surface, kept for the learner to fix
    bool unread = false; // the dictionary has no reading and the word is not typed as it is written
    bool operator==(const TextWord&) const = default;
};

// The words of a sentence with the readings they are typed by. A word made only of kana, digits,
// latin letters and punctuation is typed as it is written (a word MeCab does not know, a number, a
// latin word), its reading LiteralReading; a word with kanji takes the dictionary's reading; a word
// the dictionary cannot read is unread.
QList<TextWord> ReadWords(SentenceReader& reader, const QString& sentence);

// The readings of the words put together.
QString JoinReading(const QList<TextWord>& words);

// The sentence as the lines that are typed: one, or where its reading is longer than
// LongSentenceKana, pieces of about that length cut after a 、 (or 。 ！ ？), spaces at their ends
// dropped.
QList<Word> SentencePieces(const QList<TextWord>& words);

// The words of a line of a readings file, for the learner to check. Where the line's reading is the
// one the reader makes, its words; where the learner changed it, the words before and after the
// change keep theirs and the changed ones are one word with the learner's reading. Without a reader
// the line is one word.
QList<TextWord> WordsOfLine(SentenceReader* reader, const Word& line);

} // namespace keyflow
