// The shipped kana table for the tests of the romaji drills.
#pragma once

#include "kanatable.h"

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
