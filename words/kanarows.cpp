// The row drills of kana input: the rows, their random strings and the words within the rows learnt.
#include "kanarows.h"

#include "drilldraw.h"

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace keyflow {

const std::array<KanaRow, KanaRowCount>& KanaRows()
{
    static const std::array<KanaRow, KanaRowCount> rows { {
        { QStringLiteral("ホーム段"), QStringLiteral("ちとはしきくまのりれけむ") },
        { QStringLiteral("上段"), QStringLiteral("たていすかんなにらせ") },
        { QStringLiteral("下段"), QStringLiteral("つさそひこみもねるめろ") },
        { QStringLiteral("数字段"), QStringLiteral("ぬふあうえおやゆよわほへー") },
    } };
    return rows;
}

int KanaRowOf(const KanaLayoutKey& key)
{
    // The X keyboard database names a key by its row (A, then E for the digits down to B) and place.
    if (key.name.size() < 2 || key.name[0] != u'A')
        return -1;
    switch (key.name[1].unicode()) {
    case u'C':
        return 0;
    case u'D':
        return 1;
    case u'B':
        return 2;
    case u'E':
        return 3;
    default:
        return -1;
    }
}

QList<Word> RandomRowStrings(const KanaRow& row, QRandomGenerator& random, int count)
{
    QList<Word> strings;
    QSet<QString> drawn;
    const QStringView kana(row.kana);
    // A row's strings are many thousands; the bound only guards against a row of one kana.
    for (int tries = 0; strings.size() < count && tries < count * 100; ++tries) {
        const int length = int(random.bounded(RowStringShortest, RowStringLongest + 1));
        QString text;
        while (text.size() < length) {
            const QChar c = kana[random.bounded(int(kana.size()))];
            if (text.isEmpty() && c == u'ー')
                continue;
            text += c;
        }
        if (drawn.contains(text))
            continue;
        drawn.insert(text);
        strings.append(Word { text, text });
    }
    return strings;
}

QList<Word> WordsWithinRows(const QList<Word>& words, const KanaLayout& layout, int rowsLearnt)
{
    QList<Word> within;
    for (const Word& word : words) {
        const std::optional<std::vector<KanaInputUnit>> units = layout.unitsOf(word.reading);
        if (!units)
            continue;
        const bool fits = std::all_of(units->begin(), units->end(), [&](const KanaInputUnit& unit) {
            return std::all_of(unit.keys.begin(), unit.keys.end(), [&](const KanaKeyPress& press) {
                const KanaLayoutKey* key = layout.keyAt(press.code);
                const int row = key ? KanaRowOf(*key) : -1;
                return row >= 0 && row < rowsLearnt;
            });
        });
        if (fits)
            within.append(word);
    }
    return within;
}

QList<Word> RowDrill(int row, const QList<Word>& words, const KanaLayout& layout, QRandomGenerator& random)
{
    if (row < 0 || row >= KanaRowCount)
        return {};
    QList<Word> drill = RandomRowStrings(KanaRows()[std::size_t(row)], random);
    drill += DrawDrill(WordsWithinRows(words, layout, row + 1), random);
    return drill;
}

} // namespace keyflow
