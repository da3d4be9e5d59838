// EDICT's lines as entries, and a decoder of its EUC-JP bytes.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <iconv.h>

#include <optional>

namespace keyflow {

// One line of EDICT: "表記 [よみ] /gloss/.../" or, for a word written in kana, "よみ /gloss/.../".
struct EdictEntry {
    QString surface;
    QString reading; // as EDICT writes it, hiragana or katakana
    bool common = false; // marked (P): among the words in common use
    bool expression = false; // a sense tagged (exp): an expression, a phrase
    bool proverb = false; // tagged (proverb)
    bool yoji = false; // tagged (yoji): a four-character compound
};

// The entry a line holds, or nothing for a line that is no entry.
std::optional<EdictEntry> ParseEdictLine(QStringView line);

// EUC-JP, the encoding of EDICT, to text through glibc's converter.
class EucJpDecoder {
public:
    EucJpDecoder();
    ~EucJpDecoder();
    EucJpDecoder(const EucJpDecoder&) = delete;
    EucJpDecoder& operator=(const EucJpDecoder&) = delete;

    // Nothing when the bytes are no EUC-JP, or the converter is missing.
    std::optional<QString> decode(QByteArrayView bytes);

private:
    iconv_t m_cd;
    bool m_open;
};

} // namespace keyflow
