// The shipped texts: EDICT's common expressions, its proverbs and its four-character compounds.
#pragma once

#include "edict.h"
#include "kanatable.h"
#include "wordlist.h"

#include <QList>
#include <QString>

#include <array>

namespace keyflow {

enum class ShippedText {
    Phrases, // expressions in common use: tagged (exp) and marked (P)
    Proverbs, // tagged (proverb)
    Yoji, // tagged (yoji) and written in four characters
};
inline constexpr int ShippedTextCount = 3;

// The list's file name in the program's folder "lists", after the levels' names.
QString TextFileName(ShippedText text);

// Whether the entry is of the kind, whatever its reading.
bool IsOfKind(const EdictEntry& entry, ShippedText text);

// The lists from EDICT's entries: those the table can spell, with a surface the list format can
// carry; readings as the dictionary gives them, each once (the shortest surface kept, the first of
// equals); every one kept, sorted by reading and surface so that every build writes the same bytes.
std::array<QList<Word>, ShippedTextCount> BuildTextLists(const QList<EdictEntry>& entries, const KanaTable& table);

} // namespace keyflow
