// Reading the kana table and ordering each unit's spellings by style.
#include "kanatable.h"

#include <QFile>

#include <algorithm>

namespace keyflow {

namespace {
    const QString Header = QStringLiteral("kana\thepburn\tkunrei\tspellings");

    quint32 keyOf(QStringView kana)
    {
        return (quint32(kana[0].unicode()) << 16) | (kana.size() > 1 ? kana[1].unicode() : 0u);
    }

    bool isSpelling(QStringView text)
    {
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || c == u'-' || c == u'\'';
        });
    }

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
            const bool pair = text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate();
            f(i, pair ? 2 : 1, -1);
            i += pair ? 2 : 1;
        }
    }
} // namespace

Outcome KanaTable::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::failure(
            QFile::exists(path) ? Fault::ReadOnly : Fault::Missing, QStringLiteral("かな表を読み込めません: ") + path);
    return parse(QString::fromUtf8(file.readAll()), path);
}

Outcome KanaTable::parse(const QString& text, const QString& source)
{
    KanaTable table;
    bool headerSeen = false;
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (!headerSeen) {
            if (line != Header) {
                return Outcome::failure(Fault::Other, QStringLiteral("かな表の見出しが正しくありません: ") + source);
            }
            headerSeen = true;
            continue;
        }
        const QList<QStringView> fields = line.split(u'\t');
        // The last column may be missing where only the two parts spell the unit.
        bool ok = (fields.size() == 3 || fields.size() == 4) && !fields[0].isEmpty() && fields[0].size() <= 2
            && !fields[0][0].isSurrogate() && (fields[0].size() == 1 || !fields[0][1].isSurrogate())
            && fields[0] == ToHiragana(fields[0]) && isSpelling(fields[1]) && isSpelling(fields[2])
            && !table.m_index.contains(keyOf(fields[0]));
        KanaUnit unit { fields[0].toString(), fields.value(1).toString(), fields.value(2).toString(), {} };
        if (ok && fields.size() == 4 && !fields[3].isEmpty()) {
            for (const QStringView spelling : fields[3].split(u' ')) {
                ok = ok && isSpelling(spelling);
                unit.spellings << spelling.toString();
            }
        }
        if (!ok)
            return Outcome::failure(
                Fault::Other, QStringLiteral("かな表の %1 行目が正しくありません: %2").arg(n + 1).arg(source));
        table.m_index.insert(keyOf(unit.kana), int(table.m_units.size()));
        table.m_units.push_back(Entry { std::move(unit), {}, qint32(n + 1) });
    }
    if (table.m_units.empty())
        return Outcome::failure(Fault::Other, QStringLiteral("かな表にかながありません: ") + source);

    // Single kana first: a combined unit's spellings as two parts are built from its parts' lists.
    for (const int length : { 1, 2 }) {
        for (Entry& entry : table.m_units) {
            if (entry.unit.kana.size() != length)
                continue;
            const int first = length == 2 ? table.indexOf(QStringView(entry.unit.kana).left(1)) : -1;
            const int second = length == 2 ? table.indexOf(QStringView(entry.unit.kana).mid(1)) : -1;
            for (const int s : { 0, 1 }) {
                const QString& guide = s == 0 ? entry.unit.hepburn : entry.unit.kunrei;
                std::vector<std::string> all;
                for (const QString& spelling : entry.unit.spellings)
                    appendOnce(all, spelling.toStdString());
                if (first >= 0 && second >= 0) {
                    for (const std::string& a : table.m_units[std::size_t(first)].ordered[s]) {
                        for (const std::string& b : table.m_units[std::size_t(second)].ordered[s])
                            appendOnce(all, a + b);
                    }
                }
                const auto at = std::find(all.begin(), all.end(), guide.toStdString());
                if (at == all.end())
                    return Outcome::failure(Fault::Other,
                        QStringLiteral("かな表の %1 行目が正しくありません: %2").arg(entry.line).arg(source));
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
    if (kana.isEmpty() || kana.size() > 2)
        return -1;
    return m_index.value(keyOf(kana), -1);
}

QStringList KanaTable::split(QStringView reading) const
{
    const QString text = ToHiragana(reading);
    QStringList pieces;
    forEachPiece(m_index, text, [&](qsizetype at, qsizetype length, int) { pieces << text.mid(at, length); });
    return pieces;
}

QList<int> KanaTable::unitIndices(QStringView reading) const
{
    QList<int> indices;
    forEachPiece(m_index, ToHiragana(reading), [&](qsizetype, qsizetype, int index) { indices << index; });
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
    const int index = indexOf(ToHiragana(kana));
    if (index >= 0) {
        for (const std::string& spelling : spellings(index, style))
            list << QString::fromStdString(spelling);
    }
    return list;
}

QString ToHiragana(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out) {
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(c.unicode() - 0x60);
    }
    return out;
}

} // namespace keyflow
