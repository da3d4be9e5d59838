#pragma once

#include "kanatable.h"

#include <QtGlobal>

// The shipped kana table, loaded once for a test executable; a table that fails to load ends the
// test at once, since every verdict depends on it.
inline const keyflow::KanaTable& ShippedKanaTable()
{
    static const keyflow::KanaTable table = [] {
        QString error;
        std::optional<keyflow::KanaTable> loaded
            = keyflow::KanaTable::load(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/kana-romaji.tsv"), error);
        if (!loaded)
            qFatal("%s", qPrintable(error));
        return *std::move(loaded);
    }();
    return table;
}
