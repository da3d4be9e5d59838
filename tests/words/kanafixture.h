// The shipped kana table for the tests of the romaji drills, and words written as their readings.
#pragma once

#include "kanatable.h"
#include "wordlist.h"

#include <QtGlobal>

// The shipped kana table, loaded once for a test executable; a table that fails to load ends the
// test at once, since every verdict depends on it.
inline const keyflow::KanaTable& ShippedKanaTable()
{
    static const keyflow::KanaTable table = [] {
        keyflow::KanaTable loaded;
        const keyflow::Outcome read = loaded.load(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/kana-romaji.tsv"));
        if (!read.ok())
            qFatal("%s", qPrintable(read.errorText));
        return loaded;
    }();
    return table;
}

// Words whose surface is their reading, one for each reading.
inline QList<keyflow::Word> WordsOf(const QStringList& readings)
{
    QList<keyflow::Word> words;
    for (const QString& reading : readings)
        words.append(keyflow::Word { reading, reading });
    return words;
}
