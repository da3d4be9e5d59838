// The readings file beside a learner's text: parsing, formatting and reading it.
#include "yomifile.h"

#include "textchars.h"
#include "textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace keyflow {

namespace {
    // The tab right after '#' tells a set-aside line from the header comments, which have a space
    // there and are skipped on parsing.
    const QString SetAsideMark = QStringLiteral("#\t");

    // Fields past the second are ignored. On false the word may be partly filled, so callers
    // append it only on true.
    bool ParseLine(QStringView line, Word& word)
    {
        const QList<QStringView> fields = line.split(u'\t');
        if (fields.size() < 2)
            return false;
        word.surface = fields[0].trimmed().toString();
        word.reading = CleanReading(fields[1]);
        return !word.surface.isEmpty();
    }
} // namespace

QString YomiPath(const QString& textPath)
{
    QString base = textPath;
    // Only a .txt ending is replaced: "a.TXT" gives "a.yomi.tsv", while "a.md" gives
    // "a.md.yomi.tsv".
    if (base.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral(".yomi.tsv");
}

YomiFile ParseYomiFile(QStringView text)
{
    YomiFile file;
    // A BOM left in place would hide a leading '#' or become part of the first surface.
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    for (QStringView line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        Word word;
        // A marked line that fails to parse is dropped, never retried as an ordinary line.
        if (line.startsWith(SetAsideMark)) {
            if (ParseLine(line.mid(SetAsideMark.size()), word))
                file.setAside.append(word);
        } else if (!line.startsWith(u'#') && ParseLine(line, word)) {
            file.lines.append(word);
        }
    }
    return file;
}

QByteArray FormatYomiFile(const YomiFile& file, const QString& textName)
{
    QString out;
    out += QStringLiteral(
        "# 「%1」の読み。一行に一文ずつ「表記<タブ>よみ」の形で書いてあり、読みは書き換えられます。\n")
               .arg(textName);
    out += QStringLiteral("# 本文を書き換えたときは、表記が本文の文と同じ行は書き換えた読みもそのまま残り、"
                          "新しい文の読みだけが作られます。\n");
    for (const Word& line : file.lines)
        out += line.surface + u'\t' + line.reading + u'\n';
    if (!file.setAside.isEmpty()) {
        out += QStringLiteral(
            "\n# 本文からなくなった文の、書き換えた読み（その文が本文に戻ると、この読みも戻ります）:\n");
        for (const Word& line : file.setAside)
            out += SetAsideMark + line.surface + u'\t' + line.reading + u'\n';
    }
    return out.toUtf8();
}

YomiRead ReadYomiFile(const QString& path)
{
    YomiRead read;
    const QFileInfo info(path);
    // exists() follows links, so a dangling link is caught by isSymLink() and reported below as an
    // error, not as a missing file.
    if (!info.exists() && !info.isSymLink())
        return read;
    read.exists = true;
    const QString name = info.fileName();
    // Checked before opening, so an oversized file is never loaded; a folder fails here too.
    if (!info.isFile() || info.size() > 4 * MaxTextBytes) {
        read.error = QStringLiteral("読みのファイルを読み込めません: ") + name;
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = QStringLiteral("読みのファイルを読み込めません: ") + name;
        return read;
    }
    // Kept before decoding, so the caller has the bytes even when they are not UTF-8.
    read.bytes = file.readAll();
    // Stateless makes a sequence cut off at the end of the file count as an error instead of being
    // held for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(read.bytes);
    if (decoder.hasError()) {
        read.error = QStringLiteral("UTF-8 のテキストではありません: ") + name;
        return read;
    }
    read.file = ParseYomiFile(text);
    return read;
}

} // namespace keyflow
