// What the reader module gives the program: the words of a sentence and their readings.
#pragma once

#include <QList>
#include <QString>

namespace keyflow {

// One word of a sentence as the dictionary splits it.
struct ReaderWord {
    QString surface; // as written in the sentence; a run of spaces before a word is a word of its own
    QString reading; // in hiragana; empty where the dictionary does not know the word or gives no reading
    bool operator==(const ReaderWord&) const = default;
};

// Reads sentences with MeCab and its IPA dictionary. The module is a library of its own, loaded the
// first time a text needs its readings, so that nothing of MeCab is loaded before.
class SentenceReader {
public:
    virtual ~SentenceReader() = default;
    // The words of one sentence (no line ends in it), in order: their surfaces put together give the
    // sentence back, each space of it as a word " " with the reading " ".
    virtual QList<ReaderWord> read(const QString& sentence) = 0;
};

// The module's one exported function: a reader on the dictionary in the folder, or null with the
// dictionary's own error text in `error`.
using CreateSentenceReaderFunction = SentenceReader* (*)(const QString& dictionaryFolder, QString& error);
inline constexpr char CreateSentenceReaderName[] = "keyflow_create_sentence_reader_v1";

} // namespace keyflow
