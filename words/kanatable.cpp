// The kana table: reading it from its file, splitting readings into its units, their spellings.
#include "kanatable.h"

#include "datatable.h"

#include <algorithm>

namespace keyflow {

namespace {
    const QString TableName = QStringLiteral("かな表");
    const QString Header = QStringLiteral("kana\thepburn\tkunrei\tspellings");

    // Packs one or two UTF-16 units into a single hash key, the first in the high half: し (0x3057)
    // gives 0x30570000 and しゃ gives 0x30573083. A lone kana has 0 in the low half, so it cannot
    // collide with a pair. The view must not be empty, and units past the second are ignored.
    quint32 keyOf(QStringView kana)
    {
        return (quint32(kana[0].unicode()) << 16) | (kana.size() > 1 ? kana[1].unicode() : 0u);
    }

    // The file writes the space as ␣, so that a space-separated list can hold it.
    constexpr QChar SpaceSign(0x2423);

    QString unescaped(QStringView field)
    {
        QString text = field.toString();
        text.replace(SpaceSign, u' ');
        return text;
    }

    // The range test must come before the cast to char: ち is 0x3061 and would otherwise narrow to
    // 0x61, the letter a, and pass.
    bool isSpelling(QStringView text)
    {
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() < 0x80 && SpellingKeys.find(char(c.unicode())) != std::string_view::npos;
        });
    }

    // Characters NFKC leaves as they are and the fold below needs no help with: the readings of
    // words and sentences nearly always hold only these.
    bool stableUnderNfkc(char16_t c)
    {
        // Leaving a character out here costs only the full normalization, while listing one that
        // NFKC changes would let it through unnormalized. Half-width katakana and the combining
        // voiced marks are outside these ranges for that reason.
        return (c >= 0x20 && c < 0x7F) || (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FC) || c == 0x3001
            || c == 0x3002 || c == 0x300C || c == 0x300D || c == 0x301C;
    }

    QString nfkc(QStringView text)
    {
        const bool stable = std::all_of(text.begin(), text.end(), [](QChar c) { return stableUnderNfkc(c.unicode()); });
        return stable ? text.toString() : text.toString().normalized(QString::NormalizationForm_KC);
    }

    // Katakana ァ to ヶ (ヴ included) as hiragana, and where `lowerLatin` latin capitals in lower case.
    void foldInPlace(QString& text, bool lowerLatin)
    {
        // Both folds replace one code unit by one, so the length stays the same. The two kana
        // blocks lie 0x60 apart: ア (0x30A2) becomes あ (0x3042).
        for (QChar& c : text) {
            const char16_t u = c.unicode();
            if (u >= 0x30A1 && u <= 0x30F6)
                c = QChar(u - 0x60);
            else if (lowerLatin && u >= u'A' && u <= u'Z')
                c = QChar(u + (u'a' - u'A'));
        }
    }

    // A spelling already present keeps its earlier place, so the order of the calls decides the
    // order of the list.
    void appendOnce(std::vector<std::string>& list, const std::string& spelling)
    {
        if (std::find(list.begin(), list.end(), spelling) == list.end())
            list.push_back(spelling);
    }

    // Calls f(position, length, table index or -1) for each piece of a reading already in hiragana.
    template <typename F> void forEachPiece(const QHash<quint32, int>& index, QStringView text, F&& f)
    {
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n;) {
            // The pair is tried before the single kana, so しゃ comes out as one unit where the
            // table has it, and as し then ゃ where it does not.
            if (i + 1 < n) {
                const auto pair = index.constFind(keyOf(text.mid(i, 2)));
                if (pair != index.constEnd()) {
                    f(i, 2, *pair);
                    i += 2;
                    continue;
                }
            }
            const auto single = index.constFind(keyOf(text.mid(i, 1)));
            if (single != index.constEnd()) {
                f(i, 1, *single);
                ++i;
                continue;
            }
            // A character outside the basic plane is passed on whole, as one piece of length 2, so
            // it gives a single -1 rather than two broken halves. Neither lookup above can match
            // it, because parse() refuses surrogates in a row's kana.
            const bool pair = text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate();
            f(i, pair ? 2 : 1, -1);
            i += pair ? 2 : 1;
        }
    }
} // namespace

Outcome KanaTable::load(const QString& path)
{
    QString text;
    const Outcome read = ReadDataTableFile(path, TableName, text);
    return read.ok() ? parse(text, path) : read;
}

Outcome KanaTable::parse(const QString& text, const QString& source)
{
    // Everything is built in this local table and moved into the object only at the end, so each
    // early return leaves the old contents in place.
    KanaTable table;
    std::vector<DataTableLine> lines;
    if (Outcome read = ReadDataTableLines(text, Header, TableName, source, lines); !read.ok())
        return read;
    for (const DataTableLine& line : lines) {
        const QList<QStringView>& fields = line.fields;
        const QString kana = unescaped(fields[0]);
        // The last column may be missing where only the two parts spell the unit.
        bool ok = (fields.size() == 3 || fields.size() == 4) && !kana.isEmpty() && kana.size() <= 2
            && !kana[0].isSurrogate() && (kana.size() == 1 || !kana[1].isSurrogate()) && kana == NormalizeReading(kana)
            && isSpelling(unescaped(fields[1])) && isSpelling(unescaped(fields[2]))
            && !table.m_index.contains(keyOf(kana));
        // This runs even when the row has already failed the checks, hence value(), which gives an
        // empty view for a missing column.
        KanaUnit unit { kana, unescaped(fields.value(1)), unescaped(fields.value(2)), {} };
        if (ok && fields.size() == 4 && !fields[3].isEmpty()) {
            // Splitting comes before unescaping, so a ␣ inside a spelling is not taken for a
            // separator. Two spaces in a row give an empty piece, which fails isSpelling() and
            // with it the whole row.
            for (const QStringView written : fields[3].split(u' ')) {
                const QString spelling = unescaped(written);
                ok = ok && isSpelling(spelling);
                unit.spellings << spelling;
            }
        }
        if (!ok)
            return Outcome::failure(Fault::Other, DataTableLineError(TableName, line.number, source));
        // The size before push_back is the new entry's index, and unit.kana must be read before
        // the next line moves the unit away.
        table.m_index.insert(keyOf(unit.kana), int(table.m_units.size()));
        table.m_units.push_back(Entry { std::move(unit), {}, qint32(line.number) });
    }
    if (table.m_units.empty())
        return Outcome::failure(Fault::Other, QStringLiteral("かな表にかながありません: ") + source);

    // Single kana first: a combined unit's spellings as two parts are built from its parts' lists.
    for (const int length : { 1, 2 }) {
        for (Entry& entry : table.m_units) {
            if (entry.unit.kana.size() != length)
                continue;
            // Stays -1 for a single kana or where the part has no row of its own; the unit then
            // has only the spellings its row lists.
            const int first = length == 2 ? table.indexOf(QStringView(entry.unit.kana).left(1)) : -1;
            const int second = length == 2 ? table.indexOf(QStringView(entry.unit.kana).mid(1)) : -1;
            for (const int s : { 0, 1 }) {
                const QString& guide = s == 0 ? entry.unit.hepburn : entry.unit.kunrei;
                std::vector<std::string> all;
                for (const QString& spelling : entry.unit.spellings)
                    appendOnce(all, spelling.toStdString());
                if (first >= 0 && second >= 0) {
                    // Joins every spelling of the first part with every one of the second, in the
                    // same style's order. With shi, si and lya, xya this adds shilya, shixya,
                    // silya, sixya after the whole-unit spellings.
                    for (const std::string& a : table.m_units[std::size_t(first)].ordered[s]) {
                        for (const std::string& b : table.m_units[std::size_t(second)].ordered[s])
                            appendOnce(all, a + b);
                    }
                }
                // The guide's spelling has to be among those gathered, whether listed in the row
                // or made from the parts; otherwise the table is refused with that row's line.
                const auto at = std::find(all.begin(), all.end(), guide.toStdString());
                if (at == all.end())
                    return Outcome::failure(Fault::Other, DataTableLineError(TableName, entry.line, source));
                // Brings the guide's spelling to the front and keeps the others in their order:
                // si, ci, shi with the guide shi becomes shi, si, ci.
                std::rotate(all.begin(), at, at + 1);
                entry.ordered[s] = std::move(all);
            }
        }
    }
    *this = std::move(table);
    return {};
}

int KanaTable::indexOf(QStringView kana) const
{
    // keyOf() reads the first unit unchecked and would drop a third, so a longer text could
    // wrongly match its first two. The kana is looked up as given, without normalizing.
    if (kana.isEmpty() || kana.size() > 2)
        return -1;
    return m_index.value(keyOf(kana), -1);
}

QStringList KanaTable::split(QStringView reading) const
{
    const QString text = NormalizeReading(reading);
    QStringList pieces;
    // The pieces are cut from the normalized text, whose length can differ from the reading's:
    // half-width ｶﾞ is two characters but yields the one piece が.
    forEachPiece(m_index, text, [&](qsizetype at, qsizetype length, int) { pieces << text.mid(at, length); });
    return pieces;
}

QList<int> KanaTable::unitIndices(QStringView reading) const
{
    QList<int> indices;
    // The normalized string is a temporary that lives until the end of this statement, long enough
    // for the view taken of it.
    forEachPiece(m_index, NormalizeReading(reading), [&](qsizetype, qsizetype, int index) { indices << index; });
    return indices;
}

bool KanaTable::canSpell(QStringView reading) const
{
    const QList<int> indices = unitIndices(reading);
    return !indices.isEmpty() && !indices.contains(-1);
}

QStringList KanaTable::spellings(QStringView kana, RomajiStyle style) const
{
    QStringList list;
    const int index = indexOf(NormalizeReading(kana));
    // A kana without a row gives an empty list; the overload that takes an index does no such
    // check.
    if (index >= 0) {
        for (const std::string& spelling : spellings(index, style))
            list << QString::fromStdString(spelling);
    }
    return list;
}

QString ToHiragana(QStringView text)
{
    QString out = text.toString();
    foldInPlace(out, false);
    return out;
}

bool IsKana(QStringView unit)
{
    return !unit.isEmpty()
        && std::all_of(unit.begin(), unit.end(), [](QChar c) { return IsKanaCharacter(c.unicode()); });
}

QString ToHiraganaNfkc(QStringView text)
{
    QString out = nfkc(text);
    foldInPlace(out, false);
    return out;
}

QString NormalizeReading(QStringView text)
{
    // NFKC has to come first: it turns half-width ｱ into ア and full-width Ａ into A, which the fold
    // can then make あ and a.
    QString out = nfkc(text);
    foldInPlace(out, true);
    return out;
}

} // namespace keyflow
