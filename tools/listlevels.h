// The shipped word lists' levels, and the words of each taken from EDICT.
#pragma once

#include "edict.h"
#include "kanatable.h"
#include "wordlist.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace keyflow {

// The shipped word lists, from the first keys a learner knows to whole phrases.
enum class ListLevel {
    HomeTop, // 2 to 5 plain kana, typeable with the home and top rows alone
    AllRows, // 2 to 6 plain kana, every spelling needing a bottom-row letter
    SmallKana, // up to 7 kana with a small kana, っ, ん or ー
    Long, // 7 to 12 kana of any kind
};
inline constexpr int ListLevelCount = 4;

// A surface the learner's list format and the window can carry: no Latin letters or spaces.
bool PlainSurface(const QString& surface);

// The list's file name in the program's folder "lists".
QString ListFileName(ListLevel level);

// The list a reading belongs in, or none when it is too short, too long or not spellable.
std::optional<ListLevel> ClassifyReading(const KanaTable& table, QStringView reading);

// The lists from EDICT's entries: common entries only, readings in hiragana, each reading once
// (the shortest surface kept); the `cap` shortest surfaces of each list, equals taken in a fixed
// order spread over the whole dictionary; sorted by reading and surface so that every build
// writes the same bytes.
std::array<QList<Word>, ListLevelCount> BuildWordLists(
    const QList<EdictEntry>& entries, const KanaTable& table, int cap);

} // namespace keyflow
