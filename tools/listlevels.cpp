// Which level a reading belongs in, and the level lists built from EDICT's common words.
#include "listlevels.h"

#include "wordjudge.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace keyflow {

namespace {
    constexpr RomajiStyle Styles[] = { RomajiStyle::Hepburn, RomajiStyle::Kunrei };
    const QString SpecialKana = QStringLiteral("ぁぃぅぇぉゃゅょゎゕゖっんー");

    // Whether the guide can keep to the home and top rows all through the word, in both styles, as
    // the window's guide for the level does.
    bool typeableOnHomeTop(const KanaTable& table, QStringView reading)
    {
        const KeySet rows = KeySet::of(HomeAndTopRowLetters);
        return std::all_of(std::begin(Styles), std::end(Styles), [&](RomajiStyle style) {
            return rows.containsAll(PreferredSpelling(table, reading, style, rows).toStdString());
        });
    }

    // FNV-1a over the reading: an order of its own that every build repeats. EDICT's order is by
    // the surface's character codes, which would fill a capped list from the first kanji's readings.
    quint32 spreadKey(const QString& reading)
    {
        quint32 hash = 2166136261u;
        for (const QChar c : reading) {
            // Each step takes a whole UTF-16 unit, and the unsigned product wraps modulo 2^32.
            hash ^= c.unicode();
            hash *= 16777619u;
        }
        return hash;
    }
} // namespace

bool PlainSurface(const QString& surface)
{
    return !surface.isEmpty()
        && std::none_of(surface.begin(), surface.end(), [](QChar c) { return c.unicode() < 0x80 || c.isSpace(); });
}

QString ListFileName(ListLevel level)
{
    switch (level) {
    case ListLevel::HomeTop:
        return QStringLiteral("1-home-top.tsv");
    case ListLevel::AllRows:
        return QStringLiteral("2-all-rows.tsv");
    case ListLevel::SmallKana:
        return QStringLiteral("3-small-kana.tsv");
    case ListLevel::Long:
        return QStringLiteral("4-long.tsv");
    }
    return {};
}

std::optional<ListLevel> ClassifyReading(const KanaTable& table, QStringView reading)
{
    const QString kana = ToHiragana(reading);
    // The levels hold words, not the marks, digits and letters of sentences.
    if (!IsKana(kana) || !table.canSpell(kana))
        return std::nullopt;
    const qsizetype length = kana.size();
    const bool special = std::any_of(kana.begin(), kana.end(), [](QChar c) { return SpecialKana.contains(c); });
    if (length >= 2 && !special) {
        const bool homeTop = typeableOnHomeTop(table, kana);
        if (homeTop && length <= 5)
            return ListLevel::HomeTop;
        if (!homeTop && length <= 6)
            return ListLevel::AllRows;
    }
    if (length >= 2 && length <= 7 && special)
        return ListLevel::SmallKana;
    if (length >= 7 && length <= 12)
        return ListLevel::Long;
    return std::nullopt;
}

std::array<QList<Word>, ListLevelCount> BuildWordLists(
    const QList<EdictEntry>& entries, const KanaTable& table, int cap)
{
    std::array<QList<Word>, ListLevelCount> candidates;
    for (const EdictEntry& entry : entries) {
        if (!entry.common || !PlainSurface(entry.surface))
            continue;
        const std::optional<ListLevel> level = ClassifyReading(table, entry.reading);
        if (level)
            candidates[std::size_t(*level)].append(Word { entry.surface, ToHiragana(entry.reading) });
    }
    std::array<QList<Word>, ListLevelCount> lists;
    for (std::size_t level = 0; level < lists.size(); ++level) {
        QList<Word>& words = candidates[level];
        // Short surfaces first: the plain words a learner meets early.
        std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
            if (a.surface.size() != b.surface.size())
                return a.surface.size() < b.surface.size();
            return spreadKey(a.reading) < spreadKey(b.reading);
        });
        QSet<QString> seen;
        for (const Word& word : words) {
            if (lists[level].size() >= cap)
                break;
            if (!seen.contains(word.reading)) {
                seen.insert(word.reading);
                lists[level].append(word);
            }
        }
        std::sort(lists[level].begin(), lists[level].end(), [](const Word& a, const Word& b) {
            const int byReading = QString::compare(a.reading, b.reading);
            return byReading != 0 ? byReading < 0 : QString::compare(a.surface, b.surface) < 0;
        });
    }
    return lists;
}

} // namespace keyflow
