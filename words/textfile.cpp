// Reading a learner's text: UTF-8 only, NFKC, characters no key types left out and counted, sentences.
#include "textfile.h"

#include "textchars.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

namespace keyflow {

namespace {
    // Line separators of every kind as LF.
    QString UnifyLineEnds(QString text)
    {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const char16_t end : { u'\r', char16_t(0x0085), char16_t(0x2028), char16_t(0x2029) })
            text.replace(QChar(end), u'\n');
        return text;
    }

    // The letter without its accents (é, ü, ñ) where it is a latin one; 0 otherwise.
    char32_t WithoutAccents(char32_t c)
    {
        if (c < 0xC0 || c > 0x24F)
            return 0;
        const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
        const char16_t base = decomposed.isEmpty() ? 0 : decomposed.at(0).unicode();
        return (base >= 'a' && base <= 'z') || (base >= 'A' && base <= 'Z') ? base : 0;
    }

    // Invisible characters (joiners, direction marks, variation selectors) are dropped without
    // being counted: the learner never saw them.
    bool Invisible(char32_t c)
    {
        const QChar::Category category = QChar::category(c);
        return category == QChar::Other_Format || category == QChar::Mark_NonSpacing
            || category == QChar::Mark_Enclosing || category == QChar::Mark_SpacingCombining;
    }

    // NFKC a piece at a time: Qt normalizes in place, moving the rest of the text at every character
    // it changes, which is quadratic in a long text. A piece ends at a line end, or before a kana or
    // kanji once it is long enough: nothing before such a character composes with it or after it.
    QString Nfkc(const QString& text)
    {
        constexpr qsizetype Piece = 512;
        QString out;
        out.reserve(text.size());
        qsizetype start = 0;
        for (qsizetype i = 1; i <= text.size(); ++i) {
            bool cut = i == text.size() || text[i - 1] == u'\n';
            if (!cut && i - start >= Piece) {
                const char16_t c = text[i].unicode();
                cut = (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x4E00 && c <= 0x9FFF);
            }
            if (cut) {
                out += text.mid(start, i - start).normalized(QString::NormalizationForm_KC);
                start = i;
            }
        }
        return out;
    }

    void AppendSpace(QString& out)
    {
        if (!out.isEmpty() && out.back() != u' ' && out.back() != u'\n')
            out.append(u' ');
    }

    void DropTrailingSpace(QString& out)
    {
        if (!out.isEmpty() && out.back() == u' ')
            out.chop(1);
    }
} // namespace

TextRead CleanText(QByteArrayView bytes, const QString& name)
{
    TextRead result;
    // Without Flag::ConvertInitialBom the decoder drops a BOM at the start.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString raw = decoder.decode(bytes);
    if (decoder.hasError()) {
        result.error = QStringLiteral("UTF-8 のテキストではありません: ") + name;
        return result;
    }
    const QString text = Nfkc(UnifyLineEnds(std::move(raw)));

    QString& out = result.text;
    out.reserve(text.size());
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; start = end, end = graphemes.toNextBoundary()) {
        const QList<uint> cluster = QStringView(text).mid(start, end - start).toUcs4();
        const char32_t base = cluster.value(0);
        if (base == '\n') {
            DropTrailingSpace(out);
            out.append(u'\n');
        } else if (base == ' ' || base == '\t' || QChar::isSpace(base)) {
            AppendSpace(out);
        } else if (const char32_t kept = IsTypeable(base) ? base : WithoutAccents(base); kept != 0) {
            out.append(QString::fromUcs4(&kept, 1));
            // What follows the base in its cluster (a variation selector, a stray mark) has no key.
        } else if (!Invisible(base)) {
            ++result.skipped;
        }
    }
    while (!out.isEmpty() && (out.back() == u' ' || out.back() == u'\n'))
        out.chop(1);

    bool empty = true;
    for (const QChar c : out)
        empty = empty && (c == u'\n' || c == u' ');
    if (empty) {
        result.error = result.skipped > 0 ? QStringLiteral("入力できる文字がありません: ") + name
                                          : QStringLiteral("文章がありません（空のファイルです）: ") + name;
        result.text.clear();
    }
    return result;
}

TextRead ReadTextFile(const QString& path)
{
    TextRead result;
    const QFileInfo info(path);
    const QString name = info.fileName();
    // A pipe or a device would never end; a folder has no text.
    if (!info.exists() || !info.isFile()) {
        result.error = QStringLiteral("文章のファイルがありません: ") + name;
        return result;
    }
    if (info.size() > MaxTextBytes) {
        result.error = QStringLiteral("文章が大きすぎます（%1 MB まで）: ").arg(MaxTextMegabytes) + name;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("文章を読み込めません: ") + name;
        return result;
    }
    // A file that grew since it was measured is still read no further than the limit.
    const QByteArray bytes = file.read(MaxTextBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("文章を読み込めません: ") + name;
        return result;
    }
    if (bytes.size() > MaxTextBytes) {
        result.error = QStringLiteral("文章が大きすぎます（%1 MB まで）: ").arg(MaxTextMegabytes) + name;
        return result;
    }
    return CleanText(bytes, name);
}

QString SkippedCharactersText(int count)
{
    if (count <= 0)
        return {};
    return QStringLiteral("入力できない文字（絵文字や記号など）%1 字を除きました。").arg(count);
}

QStringList SplitSentences(QStringView text)
{
    QStringList sentences;
    auto add = [&sentences](QStringView sentence) {
        sentence = sentence.trimmed();
        // A run of text with no end in sight is cut after a 、 or a space, or where it must.
        while (sentence.size() > MaxSentenceLength) {
            qsizetype cut = MaxSentenceLength;
            while (cut > MaxSentenceLength / 2 && sentence[cut - 1] != u'、' && sentence[cut - 1] != u','
                && sentence[cut - 1] != u' ')
                --cut;
            if (cut == MaxSentenceLength / 2)
                cut = sentence[MaxSentenceLength - 1].isHighSurrogate() ? MaxSentenceLength - 1 : MaxSentenceLength;
            sentences.append(sentence.first(cut).trimmed().toString());
            sentence = sentence.mid(cut).trimmed();
        }
        if (!sentence.isEmpty())
            sentences.append(sentence.toString());
    };
    for (const QStringView line : text.split(u'\n')) {
        qsizetype start = 0;
        int depth = 0; // inside 「」
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'「' || c == u'『') {
                ++depth;
                continue;
            }
            if (c == u'」' || c == u'』') {
                depth = std::max(0, depth - 1);
                continue;
            }
            const bool ends
                = c == u'。' || c == u'!' || c == u'?' || (c == u'.' && (i + 1 == line.size() || line[i + 1] == u' '));
            if (!ends || depth > 0)
                continue;
            qsizetype after = i + 1;
            while (after < line.size()
                && (line[after] == u'。' || line[after] == u'!' || line[after] == u'?' || line[after] == u'」'
                    || line[after] == u'』'))
                ++after;
            add(line.mid(start, after - start));
            start = after;
            i = after - 1;
        }
        add(line.mid(start));
    }
    return sentences;
}

} // namespace keyflow
