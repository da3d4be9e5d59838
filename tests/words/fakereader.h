// A reader for tests of the text core: words found by longest match in a small lexicon, any other
// character an unknown word of its own, spaces as space words; it counts the sentences it reads.
#pragma once

#include "readermodule.h"

#include <QHash>
#include <QStringList>

namespace keyflow::test {

class LexiconReader final : public SentenceReader {
public:
    // "surface=reading" pairs; a reading "-" stands for a word the dictionary has without one.
    explicit LexiconReader(const QStringList& entries = DefaultLexicon())
    {
        for (const QString& entry : entries) {
            const qsizetype at = entry.indexOf(u'=');
            m_lexicon.insert(entry.left(at), entry.mid(at + 1) == u'-' ? QString() : entry.mid(at + 1));
            m_longest = std::max(m_longest, at);
        }
    }

    static QStringList DefaultLexicon()
    {
        return { QStringLiteral("今日=きょう"), QStringLiteral("は=は"), QStringLiteral("雨=あめ"),
            QStringLiteral("です=です"), QStringLiteral("明日=あした"), QStringLiteral("晴れ=はれ"),
            QStringLiteral("東京=とうきょう"), QStringLiteral("へ=へ"), QStringLiteral("行く=いく"),
            QStringLiteral("猫=ねこ"), QStringLiteral("が=が"), QStringLiteral("好き=すき"),
            QStringLiteral("ABC=えーびーしー"), QStringLiteral("、=、"), QStringLiteral("。=。") };
    }

    QList<ReaderWord> read(const QString& sentence) override
    {
        ++reads;
        QList<ReaderWord> words;
        qsizetype at = 0;
        while (at < sentence.size()) {
            if (sentence[at] == u' ') {
                words.append({ QStringLiteral(" "), QStringLiteral(" ") });
                ++at;
                continue;
            }
            qsizetype length = std::min(m_longest, sentence.size() - at);
            while (length > 0 && !m_lexicon.contains(sentence.mid(at, length)))
                --length;
            if (length == 0) {
                // An unknown character; a run of ASCII letters or digits is one word, as MeCab has it.
                qsizetype end = at + 1;
                while (end < sentence.size() && sentence[at].unicode() < 0x80 && sentence[at].isLetterOrNumber()
                    && sentence[end].unicode() < 0x80 && sentence[end].isLetterOrNumber())
                    ++end;
                words.append({ sentence.mid(at, end - at), {} });
                at = end;
                continue;
            }
            words.append({ sentence.mid(at, length), m_lexicon.value(sentence.mid(at, length)) });
            at += length;
        }
        return words;
    }

    // How the text core asks for it; `open` false answers as a missing dictionary would.
    OpenReader opener(bool open = true)
    {
        return [this, open](QString& error) -> SentenceReader* {
            ++opens;
            if (open)
                return this;
            error = QStringLiteral("文章の読みを作れません。mecab-ipadic-utf8");
            return nullptr;
        };
    }

    int reads = 0;
    int opens = 0;

private:
    QHash<QString, QString> m_lexicon;
    qsizetype m_longest = 1;
};

} // namespace keyflow::test
