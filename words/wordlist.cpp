// A learner's word list: its lines read into words, and what is said when none can be.
#include "wordlist.h"

#include "kanatable.h"

#include <QFile>
#include <QStringDecoder>

namespace keyflow {

namespace {
    constexpr QChar Bom(0xFEFF);
    constexpr QChar Replacement(0xFFFD);
} // namespace

WordListRead ParseWordList(QByteArrayView bytes, const KanaTable& table, const QString& source)
{
    WordListRead result;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // A list saved in Shift-JIS, or a file that is no text at all (it holds NUL bytes), is not UTF-8.
    const bool notUtf8 = decoder.hasError() || bytes.contains('\0');
    QStringView rest(text);
    if (rest.startsWith(Bom))
        rest = rest.mid(1);
    for (QStringView line : rest.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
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
        result.error = QStringLiteral("UTF-8 のテキストではありません（一覧は UTF-8 で保存してください）: ") + source;
    else if (result.words.isEmpty())
        result.error = QStringLiteral("単語がありません: ") + source;
    return result;
}

WordListRead ReadWordList(const QString& path, const KanaTable& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        WordListRead result;
        result.error = QStringLiteral("読み込めません: ") + path;
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        WordListRead result;
        result.error = QStringLiteral("読み込めません: ") + path;
        return result;
    }
    return ParseWordList(bytes, table, path);
}

} // namespace keyflow
