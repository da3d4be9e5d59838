// Which EDICT entries are shipped texts, and the text lists built from them.
#include "listtexts.h"

#include "listlevels.h"

#include <QSet>

#include <algorithm>

namespace keyflow {

QString TextFileName(ShippedText text)
{
    switch (text) {
    case ShippedText::Phrases:
        return QStringLiteral("5-phrases.tsv");
    case ShippedText::Proverbs:
        return QStringLiteral("6-proverbs.tsv");
    case ShippedText::Yoji:
        return QStringLiteral("7-yoji.tsv");
    }
    return {};
}

// The kinds may overlap: a common entry tagged both (exp) and (proverb) passes for Phrases and for
// Proverbs, and so can appear in both lists.
bool IsOfKind(const EdictEntry& entry, ShippedText text)
{
    switch (text) {
    case ShippedText::Phrases:
        return entry.expression && entry.common;
    case ShippedText::Proverbs:
        return entry.proverb;
    case ShippedText::Yoji:
        // Counted in code points, not UTF-16 units: a kanji outside the basic plane takes two
        // units in a QString but is one of the four characters here.
        return entry.yoji && entry.surface.toUcs4().size() == 4;
    }
    return false;
}

std::array<QList<Word>, ShippedTextCount> BuildTextLists(const QList<EdictEntry>& entries, const KanaTable& table)
{
    std::array<QList<Word>, ShippedTextCount> lists;
    for (std::size_t kind = 0; kind < lists.size(); ++kind) {
        QList<Word> words;
        for (const EdictEntry& entry : entries) {
            if (IsOfKind(entry, ShippedText(kind)) && PlainSurface(entry.surface) && table.canSpell(entry.reading))
                words.append(Word { entry.surface, entry.reading });
        }
        // The loop below keeps the first word of each reading, so this order decides which surface
        // survives. Being stable, the sort leaves surfaces of equal length in dictionary order: of
        // lengths 3, 2, 2 the first 2 wins.
        std::stable_sort(words.begin(), words.end(),
            [](const Word& a, const Word& b) { return a.surface.size() < b.surface.size(); });
        // ゆう and ユウ are one reading to type.
        QSet<QString> seen;
        QList<Word>& list = lists[kind];
        for (const Word& word : words) {
            // The normalized form serves only as the key; the word is stored with its reading as
            // the dictionary writes it.
            const QString key = NormalizeReading(word.reading);
            if (!seen.contains(key)) {
                seen.insert(key);
                list.append(word);
            }
        }
        // Comparing normalized readings first places a katakana reading among the hiragana ones
        // instead of after them all.
        std::sort(list.begin(), list.end(), [](const Word& a, const Word& b) {
            const int byReading = QString::compare(NormalizeReading(a.reading), NormalizeReading(b.reading));
            if (byReading != 0)
                return byReading < 0;
            const int byText = QString::compare(a.reading, b.reading);
            return byText != 0 ? byText < 0 : QString::compare(a.surface, b.surface) < 0;
        });
    }
    return lists;
}

} // namespace keyflow
