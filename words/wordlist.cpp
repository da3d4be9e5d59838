// A learner's word list: its lines read into words, and what is said when none can be.
#include "wordlist.h"

#include "kanatable.h"

#include <QFile>
#include <QStringDecoder>

namespace keyflow {

namespace {
    constexpr QChar Replacement(0xFFFD);
} // namespace

Outcome ParseWordList(QByteArrayView bytes, const KanaTable& table, const QString& source, WordListRead& result)
{
    result = {};
    // The conversion drops a BOM, and trimming the fields drops the CR of a CR LF.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // A list saved in Shift-JIS, or a file that is no text at all (it holds NUL bytes), is not UTF-8.
    const bool notUtf8 = decoder.hasError() || bytes.contains('\0');
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QList<QStringView> fields = line.split(u'\t');
        const QStringView surface = fields[0].trimmed();
        const QStringView reading = fields.value(1).trimmed();
        // Bytes that are no UTF-8 came out as replacement characters: such a line is not a word.
        if (fields.size() != 2 || surface.isEmpty() || line.contains(Replacement) || !table.canSpell(reading)) {
            ++result.skipped;
            continue;
        }
        result.words.append(Word { surface.toString(), ToHiragana(reading) });
    }
    if (result.words.isEmpty() && notUtf8)
        return Outcome::failure(Fault::Other,
            QStringLiteral("UTF-8 のテキストではありません（一覧は UTF-8 で保存してください）: ") + source);
    if (result.words.isEmpty())
        return Outcome::failure(Fault::Other, QStringLiteral("単語がありません: ") + source);
    return {};
}

Outcome ReadWordList(const QString& path, const KanaTable& table, WordListRead& read)
{
    read = {};
    QFile file(path);
    const auto unreadable
        = [&path] { return Outcome::failure(Fault::ReadOnly, QStringLiteral("読み込めません: ") + path); };
    if (!file.open(QIODevice::ReadOnly))
        return unreadable();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unreadable();
    return ParseWordList(bytes, table, path, read);
}

} // namespace keyflow
