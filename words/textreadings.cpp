// Making the readings of sentences from the reader's words, and finding the words of an edited line.
#include "textreadings.h"

#include "textchars.h"

namespace keyflow {

namespace {
    // True when every character is kana or typed as itself; `literal` says whether one is not kana.
    bool TypedAsWritten(QStringView surface, bool& literal)
    {
        literal = false;
        for (const char32_t c : surface.toUcs4()) {
            if (IsLiteral(c))
                literal = true;
            else if (!IsKanaCharacter(c))
                return false;
        }
        return !surface.isEmpty();
    }

    // A piece may end after the word: a 、 or a 。 ！ ？ (inside 「」); a comma between digits is
    // part of a number.
    bool CutAfter(const QList<TextWord>& words, qsizetype index)
    {
        const QStringView surface = words[index].surface;
        if (surface.endsWith(u'、') || surface.endsWith(u'。') || surface.endsWith(u'!') || surface.endsWith(u'?'))
            return true;
        const bool digitNext = index + 1 < words.size() && !words[index + 1].surface.isEmpty()
            && words[index + 1].surface.front().isDigit();
        return surface.endsWith(u',') && !digitNext;
    }

    Word Trimmed(const QString& surface, const QString& reading)
    {
        return Word { surface.trimmed(), reading.trimmed() };
    }
} // namespace

QList<TextWord> ReadWords(SentenceReader& reader, const QString& sentence)
{
    QList<TextWord> words;
    for (const ReaderWord& read : reader.read(sentence)) {
        TextWord word { read.surface, read.reading, false };
        bool literal = false;
        const bool asWritten = TypedAsWritten(read.surface, literal);
        // Digits and latin letters are typed as themselves even where the dictionary spells them out.
        if (asWritten && (literal || read.reading.isEmpty())) {
            word.reading = LiteralReading(read.surface);
        } else if (read.reading.isEmpty()) {
            word.reading = read.surface;
            word.unread = true;
        } else {
            word.reading = LiteralReading(read.reading);
        }
        words.append(std::move(word));
    }
    return words;
}

QString JoinReading(const QList<TextWord>& words)
{
    QString reading;
    for (const TextWord& word : words)
        reading += word.reading;
    return reading;
}

QList<Word> SentencePieces(const QList<TextWord>& words)
{
    QList<Word> pieces;
    const QString whole = JoinReading(words);
    if (whole.size() <= LongSentenceKana) {
        QString surface;
        for (const TextWord& word : words)
            surface += word.surface;
        pieces.append(Trimmed(surface, whole));
        return pieces;
    }
    // Cut greedily: a piece ends at the last cut point that keeps it within the length.
    QString surface;
    QString reading;
    QString clauseSurface;
    QString clauseReading;
    auto endClause = [&] {
        if (!reading.isEmpty() && reading.size() + clauseReading.size() > LongSentenceKana) {
            pieces.append(Trimmed(surface, reading));
            surface.clear();
            reading.clear();
        }
        surface += clauseSurface;
        reading += clauseReading;
        clauseSurface.clear();
        clauseReading.clear();
    };
    for (qsizetype i = 0; i < words.size(); ++i) {
        clauseSurface += words[i].surface;
        clauseReading += words[i].reading;
        if (CutAfter(words, i))
            endClause();
    }
    endClause();
    if (!reading.trimmed().isEmpty())
        pieces.append(Trimmed(surface, reading));
    return pieces;
}

QList<TextWord> WordsOfLine(SentenceReader* reader, const Word& line)
{
    QList<TextWord> single { TextWord { line.surface, line.reading, !IsTypedReading(line.reading) } };
    if (!reader)
        return single;
    QList<TextWord> words = ReadWords(*reader, line.surface);
    // Spaces at the line's ends were dropped when it was written.
    while (!words.isEmpty() && words.front().surface.trimmed().isEmpty())
        words.removeFirst();
    while (!words.isEmpty() && words.back().surface.trimmed().isEmpty())
        words.removeLast();
    if (words.isEmpty())
        return single;
    if (JoinReading(words) == line.reading)
        return words;

    const QString& reading = line.reading;
    qsizetype first = 0; // the first word not matched from the front
    qsizetype from = 0;
    while (first < words.size() && QStringView(reading).mid(from).startsWith(words[first].reading)) {
        from += words[first].reading.size();
        ++first;
    }
    qsizetype last = words.size() - 1; // the last word not matched from the back
    qsizetype to = reading.size();
    while (last >= first && to - words[last].reading.size() >= from
        && QStringView(reading).first(to).endsWith(words[last].reading)) {
        to -= words[last].reading.size();
        --last;
    }
    // Every word matched, and the reading is longer: what is left goes with the last word before it.
    if (first > last) {
        if (first == 0)
            return single;
        first = last = first - 1;
        from -= words[first].reading.size();
    }
    TextWord changed;
    for (qsizetype i = first; i <= last; ++i)
        changed.surface += words[i].surface;
    changed.reading = reading.mid(from, to - from);
    changed.unread = !IsTypedReading(changed.reading);
    words.remove(first, last - first + 1);
    words.insert(first, changed);
    return words;
}

} // namespace keyflow
