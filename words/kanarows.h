#pragma once

// The row drills kana input begins with.

#include "kanalayout.h"
#include "wordlist.h"

#include <QList>
#include <QString>

#include <array>

class QRandomGenerator;

namespace keyflow {

// The drills kana input begins with, one a keyboard row, in the order they are learnt.
struct KanaRow {
    QString name; // "ホーム段"
    QString kana; // the kana of its keys that the drill's strings are made of
};
inline constexpr int KanaRowCount = 4;
const std::array<KanaRow, KanaRowCount>& KanaRows();

inline constexpr int RowStringCount = 10;
inline constexpr int RowStringShortest = 3;
inline constexpr int RowStringLongest = 5;

// The row a key is on, in the order of KanaRows() (0 the home row ... 3 the digits' row), by its
// name in the layout; -1 for a key of none of them. ゛ and ゜ are keys of the top row.
int KanaRowOf(const KanaLayoutKey& key);

// `count` different strings of 3 to 5 kana drawn from the row's kana, as words whose surface is
// their reading; none begins with ー.
QList<Word> RandomRowStrings(const KanaRow& row, QRandomGenerator& random, int count = RowStringCount);

// The words every key of which (Shift and ゛ ゜ included) is on the first `rowsLearnt` rows, in
// their order.
QList<Word> WordsWithinRows(const QList<Word>& words, const KanaLayout& layout, int rowsLearnt);

// A row drill: the row's ten random strings, then up to ten words drawn among those that need only
// the rows learnt so far (this one and those before it).
QList<Word> RowDrill(int row, const QList<Word>& words, const KanaLayout& layout, QRandomGenerator& random);

} // namespace keyflow
