// Bringing a text's readings file up to date with the text, and making a text ready to type.
#include "textprepare.h"

#include "textchars.h"
#include "textfile.h"
#include "textreadings.h"
#include "textsave.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <optional>
#include <vector>

namespace keyflow {

namespace {
    // The old file's lines, the typed ones first, then those set aside.
    struct Pool {
        QList<Word> lines;
        qsizetype setAsideFrom = 0;
        QHash<QString, QList<qsizetype>> bySurface; // the lines of each surface, in order
        std::vector<bool> used;

        explicit Pool(const YomiFile& old)
            : lines(old.lines + old.setAside)
            , setAsideFrom(old.lines.size())
            , used(std::size_t(lines.size()), false)
        {
            for (qsizetype i = 0; i < lines.size(); ++i)
                bySurface[lines[i].surface].append(i);
        }

        // The lines that give the sentence: one with its surface, or consecutive pieces of it, each
        // cut after a 、 or a 。 ！ ？ (the spaces where a piece ends were dropped with the piece).
        std::optional<std::pair<qsizetype, qsizetype>> find(const QString& sentence) const
        {
            if (const auto it = bySurface.constFind(sentence); it != bySurface.cend())
                return std::pair { it->front(), it->front() + 1 };
            for (qsizetype cut = 1; cut < sentence.size(); ++cut) {
                const QChar last = sentence[cut - 1];
                if (last != u'、' && last != u',' && last != u'。' && last != u'!' && last != u'?')
                    continue;
                const auto it = bySurface.constFind(sentence.left(cut));
                if (it == bySurface.cend())
                    continue;
                for (const qsizetype first : *it) {
                    if (const qsizetype end = piecesEnd(sentence, cut, first); end > first)
                        return std::pair { first, end };
                }
            }
            return std::nullopt;
        }

        // Where the pieces that follow the first one and give the rest of the sentence end; the
        // first line where they do not.
        qsizetype piecesEnd(const QString& sentence, qsizetype at, qsizetype first) const
        {
            const qsizetype limit = first < setAsideFrom ? setAsideFrom : lines.size();
            qsizetype next = first + 1;
            while (true) {
                while (at < sentence.size() && sentence[at] == u' ')
                    ++at;
                if (at == sentence.size())
                    return next;
                if (next >= limit || lines[next].surface.isEmpty()
                    || !QStringView(sentence).mid(at).startsWith(lines[next].surface))
                    return first;
                at += lines[next].surface.size();
                ++next;
            }
        }
    };

    // Whether the line's reading is one the learner gave: not what the reader makes of its surface.
    bool Changed(const Word& line, SentenceReader* reader)
    {
        if (line.reading == line.surface || line.reading == LiteralReading(line.surface))
            return false;
        if (!reader)
            return true;
        QString made;
        for (const Word& piece : SentencePieces(ReadWords(*reader, line.surface)))
            made += piece.reading;
        return made != line.reading;
    }
} // namespace

QString CancelledText()
{
    return QStringLiteral("読みを作るのを取り消しました。");
}

YomiFile UpdateReadings(const QStringList& sentences, const YomiFile& old, const OpenReader& openReader,
    const ReadingProgress& progress, QString& error)
{
    error.clear();
    Pool pool(old);
    QList<QList<Word>> found(sentences.size());
    QList<qsizetype> missing;
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        if (const auto range = pool.find(sentences[i])) {
            for (qsizetype line = range->first; line < range->second; ++line) {
                found[i].append(pool.lines[line]);
                pool.used[std::size_t(line)] = true;
            }
        } else {
            missing.append(i);
        }
    }

    SentenceReader* reader = nullptr;
    bool opened = false;
    auto open = [&](QString& why) {
        if (!opened) {
            reader = openReader ? openReader(why) : nullptr;
            opened = true;
        }
        return reader;
    };
    if (!missing.isEmpty()) {
        if (!open(error)) {
            if (error.isEmpty())
                error = CannotReadText();
            return {};
        }
        for (qsizetype n = 0; n < missing.size(); ++n) {
            const qsizetype i = missing[n];
            found[i] = SentencePieces(ReadWords(*reader, sentences[i]));
            if (progress && (n % 64 == 63 || n + 1 == missing.size()) && !progress(n + 1, missing.size())) {
                error = CancelledText();
                return {};
            }
        }
    }

    YomiFile updated;
    for (const QList<Word>& lines : found)
        updated.lines += lines;
    // A line of the same surface as one kept (a sentence the text has twice) is no left-over.
    QSet<QString> kept;
    for (qsizetype i = 0; i < pool.lines.size(); ++i) {
        if (pool.used[std::size_t(i)])
            kept.insert(pool.lines[i].surface);
    }
    for (qsizetype i = 0; i < pool.lines.size(); ++i) {
        const Word& line = pool.lines[i];
        if (pool.used[std::size_t(i)] || kept.contains(line.surface))
            continue;
        // A line set aside before was the learner's; one left over now is kept only where it was.
        bool keep = i >= pool.setAsideFrom;
        if (!keep) {
            QString why;
            keep = Changed(line, open(why));
        }
        if (keep) {
            updated.setAside.append(line);
            kept.insert(line.surface);
        }
    }
    return updated;
}

PreparedText PrepareText(const QString& textPath, const OpenReader& openReader, const ReadingProgress& progress)
{
    PreparedText prepared;
    prepared.yomiPath = YomiPath(textPath);
    const TextRead text = ReadTextFile(textPath);
    if (!text.error.isEmpty()) {
        prepared.error = text.error;
        return prepared;
    }
    const YomiRead old = ReadYomiFile(prepared.yomiPath);
    if (!old.error.isEmpty()) {
        prepared.error = old.error;
        return prepared;
    }
    QString error;
    YomiFile yomi = UpdateReadings(SplitSentences(text.text), old.file, openReader, progress, error);
    if (!error.isEmpty()) {
        prepared.error = error;
        return prepared;
    }

    QStringList notices;
    if (text.skipped > 0)
        notices << SkippedCharactersText(text.skipped);
    const QByteArray bytes = FormatYomiFile(yomi, QFileInfo(textPath).fileName());
    if (!old.exists || bytes != old.bytes) {
        QString writeError;
        if (!WriteFileAtomically(prepared.yomiPath, bytes, writeError))
            notices << QStringLiteral("読みのファイルを保存できません。読みの直しは次に選んだときに消えます: ")
                    + QFileInfo(prepared.yomiPath).fileName();
    }
    for (const Word& line : yomi.lines)
        prepared.unreadLines += IsTypedReading(line.reading) ? 0 : 1;
    prepared.yomi = std::move(yomi);
    prepared.notice = notices.join(u'\n');
    return prepared;
}

} // namespace keyflow
