// Sorting EDICT's common words into the shipped word lists' levels.
#include "listlevels.h"

#include <QSet>

#include <algorithm>

namespace keyflow {

namespace {
    const QString HomeTopLetters = QStringLiteral("asdfghjklqwertyuiop");
    const QString SpecialKana = QStringLiteral("ぁぃぅぇぉゃゅょゎゕゖっんー");

    bool typeableOnHomeTop(const KanaTable& table, QStringView reading)
    {
        const QList<int> units = table.unitIndices(reading);
        return std::all_of(units.begin(), units.end(), [&table](int unit) {
            const auto& spellings = table.spellings(unit, RomajiStyle::Hepburn);
            return std::any_of(spellings.begin(), spellings.end(), [](const std::string& spelling) {
                return std::all_of(
                    spelling.begin(), spelling.end(), [](char c) { return HomeTopLetters.contains(QLatin1Char(c)); });
            });
        });
    }

    // FNV-1a over the reading: an order of its own that every build repeats. EDICT's order is by
    // the surface's character codes, which would fill a capped list from the first kanji's readings.
    quint32 spreadKey(const QString& reading)
    {
        quint32 hash = 2166136261u;
        for (const QChar c : reading) {
            hash ^= c.unicode();
            hash *= 16777619u;
        }
        return hash;
    }

    // A surface the learner's list format and the window can carry: no Latin letters or spaces.
    bool plainSurface(const QString& surface)
    {
        return !surface.isEmpty()
            && std::none_of(surface.begin(), surface.end(), [](QChar c) { return c.unicode() < 0x80 || c.isSpace(); });
    }
} // namespace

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
    if (!table.canSpell(reading))
        return std::nullopt;
    const QString kana = ToHiragana(reading);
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
        if (!entry.common || !plainSurface(entry.surface))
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
