// The shipped kana layout for the tests of kana input, and key presses written as kana.
#pragma once

#include "kanalayout.h"

#include <QtGlobal>

// The shipped kana layout, loaded once for a test executable; a layout that fails to load ends the
// test at once, since every verdict depends on it.
inline const keyflow::KanaLayout& ShippedKanaLayout()
{
    static const keyflow::KanaLayout layout = [] {
        keyflow::KanaLayout loaded;
        const keyflow::Outcome read = loaded.load(QStringLiteral(KEYFLOW_SOURCE_DIR "/data/jis-kana.tsv"));
        if (!read.ok())
            qFatal("%s", qPrintable(read.errorText));
        return loaded;
    }();
    return layout;
}

// Key presses written as the kana on the keys: each kana is its key, with Shift where it is the key's
// Shift kana (ぁ is Shift and あ's key); ⇧ before a kana holds Shift on its key whatever it types.
inline std::vector<keyflow::KanaKeyPress> PressesOf(const keyflow::KanaLayout& layout, QStringView keys)
{
    std::vector<keyflow::KanaKeyPress> presses;
    bool shift = false;
    for (const QChar c : keys) {
        if (c == u'⇧') {
            shift = true;
            continue;
        }
        const std::optional<keyflow::KanaKeyPress> press = layout.pressFor(c);
        if (!press)
            qFatal("no key types %s", qPrintable(QString(c)));
        presses.push_back({ press->code, press->shift || shift });
        shift = false;
    }
    return presses;
}
