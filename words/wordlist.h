// The word lists of the romaji drills and their reading.
#pragma once

#include "outcome.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace keyflow {

class KanaTable;

struct Word {
    QString surface; // as written: 漢字, かな or カナ
    QString reading; // in hiragana
    bool operator==(const Word&) const = default;
};

struct WordListRead {
    QList<Word> words;
    int skipped = 0; // lines that were malformed or whose reading the table cannot spell
};

// A learner's word list: UTF-8 lines "表記<TAB>よみ", the reading in hiragana or katakana. Blank
// lines and lines starting with '#' are left out, a BOM at the start is ignored, CR LF is taken
// as LF, spaces around a field are dropped. Fails, with a text for the learner that names the list
// by `source`, when no word could be read; the text says when the file is not UTF-8 text (Shift-JIS,
// or no text at all).
Outcome ParseWordList(QByteArrayView bytes, const KanaTable& table, const QString& source, WordListRead& read);
Outcome ReadWordList(const QString& path, const KanaTable& table, WordListRead& read);

} // namespace keyflow
