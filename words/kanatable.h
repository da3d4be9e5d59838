// The kana table: every unit the romaji drills judge, with the spellings accepted for it.
#pragma once

#include "outcome.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace keyflow {

// Which spelling the guide shows where a kana has several: し as "shi" or "si", ちゃ as "cha" or "tya".
enum class RomajiStyle { Hepburn, Kunrei };

// Every key a spelling may hold: the lower-case letters, the digits, and the marks and the space a
// sentence is typed with.
inline constexpr std::string_view SpellingKeys = "abcdefghijklmnopqrstuvwxyz-'0123456789,./[]!?~() ";

// One row of the kana table.
struct KanaUnit {
    QString kana; // one kana, a kana and the small kana after it (しゃ, てぃ), or a mark, digit, letter, space
    QString hepburn; // the spelling a Hepburn guide shows
    QString kunrei; // the spelling a Kunrei guide shows
    QStringList spellings; // every whole-unit spelling, the most widely accepted first
};

// The kana units of the romaji practice and the spellings accepted for each, read from
// data/kana-romaji.tsv, with the marks, digits, latin letters and the space a sentence holds. A
// reading is looked up in its NormalizeReading form: katakana as hiragana, full-width digits, latin
// letters and marks as their ASCII forms, latin letters in lower case.
class KanaTable {
public:
    // Reads the table in the file in place of what this one holds; a failure's text is for the
    // learner, and leaves the table as it was.
    Outcome load(const QString& path);
    // The same from the file's text; `source` names it in error texts.
    Outcome parse(const QString& text, const QString& source);

    int size() const { return int(m_units.size()); }
    const KanaUnit& unit(int index) const { return m_units[std::size_t(index)].unit; }
    // The index of a unit's row, -1 when the table has none.
    int indexOf(QStringView kana) const;

    // The reading's units by longest match (しゃ is one unit), in NormalizeReading form; a character
    // the table lacks is a piece of its own (and gives -1 in unitIndices).
    QStringList split(QStringView reading) const;
    QList<int> unitIndices(QStringView reading) const;
    // False for an empty reading or one with a character the table lacks.
    bool canSpell(QStringView reading) const;

    // Every spelling accepted for the unit in the style's order: the guide's spelling, the other
    // whole spellings, then a combined unit's spellings as its two parts (silya). ん's single n is
    // among them; where it may be used, and っ's doubling, depend on the next unit (WordJudge).
    const std::vector<std::string>& spellings(int index, RomajiStyle style) const
    {
        return m_units[std::size_t(index)].ordered[style == RomajiStyle::Hepburn ? 0 : 1];
    }
    QStringList spellings(QStringView kana, RomajiStyle style) const;

private:
    struct Entry {
        KanaUnit unit;
        std::vector<std::string> ordered[2]; // Hepburn, Kunrei
        int line; // in the file, for error texts
    };
    std::vector<Entry> m_units;
    QHash<quint32, int> m_index; // a unit's one or two UTF-16 code units
};

// The text with katakana (ァ to ヶ, ヴ included) turned into hiragana; ー and the rest unchanged.
QString ToHiragana(QStringView text);

// Hiragana, katakana (ヴ and the small ones too, not the rare ヷ to ヺ) and ー.
constexpr bool IsKanaCharacter(char32_t c)
{
    return (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30F6) || c == 0x30FC;
}

// Whether a unit of the table is kana (ー included), not a mark, digit, latin letter or the space.
bool IsKana(QStringView unit);

// NFKC, then katakana as hiragana: a reading as NormalizeReading makes it, but for the case of latin
// letters.
QString ToHiraganaNfkc(QStringView text);

// A reading as the table looks it up: NFKC (full-width ！, ０ and Ａ become !, 0 and A; half-width
// katakana full-width), then katakana as hiragana and latin capitals in lower case, since the keys
// are judged without Shift.
QString NormalizeReading(QStringView text);

} // namespace keyflow
