// EDICT's lines as entries, and its EUC-JP bytes decoded.
#include "edict.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace keyflow {

namespace {
    // The tags of the glosses: each gloss may start with groups such as "(exp,n)" or "(1)" "(uk)".
    void readTags(QStringView glosses, EdictEntry& entry)
    {
        for (QStringView gloss : glosses.split(u'/')) {
            gloss = gloss.trimmed();
            while (gloss.startsWith(u'(')) {
                const qsizetype close = gloss.indexOf(u')');
                if (close < 0)
                    break;
                for (const QStringView tag : gloss.mid(1, close - 1).split(u',')) {
                    entry.expression = entry.expression || tag == u"exp";
                    entry.proverb = entry.proverb || tag == u"proverb";
                    entry.yoji = entry.yoji || tag == u"yoji";
                }
                gloss = gloss.mid(close + 1).trimmed();
            }
        }
    }
} // namespace

std::optional<EdictEntry> ParseEdictLine(QStringView line)
{
    if (line.endsWith(u'\r'))
        line.chop(1);
    const qsizetype glosses = line.indexOf(u" /");
    if (glosses <= 0 || !line.endsWith(u'/'))
        return std::nullopt;
    const QStringView head = line.left(glosses);
    EdictEntry entry;
    entry.common = line.mid(glosses + 1).contains(u"/(P)/");
    readTags(line.mid(glosses + 1), entry);
    const qsizetype open = head.indexOf(u" [");
    if (open < 0) {
        entry.surface = head.toString();
        entry.reading = entry.surface;
    } else {
        if (!head.endsWith(u']') || open == 0)
            return std::nullopt;
        entry.surface = head.left(open).toString();
        entry.reading = head.mid(open + 2, head.size() - open - 3).toString();
    }
    if (entry.reading.isEmpty() || entry.surface.contains(u' ') || entry.reading.contains(u' '))
        return std::nullopt;
    return entry;
}

EucJpDecoder::EucJpDecoder()
    : m_cd(iconv_open("UTF-8", "EUC-JP"))
    // iconv_open reports failure as the handle (iconv_t)-1.
    , m_open(reinterpret_cast<std::intptr_t>(m_cd) != -1)
{
}

EucJpDecoder::~EucJpDecoder()
{
    if (m_open)
        iconv_close(m_cd);
}

std::optional<QString> EucJpDecoder::decode(QByteArrayView bytes)
{
    if (!m_open)
        return std::nullopt;
    // Leave the converter in its initial state whatever the last call left behind.
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    // A two-byte EUC-JP character becomes three bytes of UTF-8, a three-byte one (JIS X 0212) at
    // most three: twice the input is always enough.
    QByteArray out(bytes.size() * 2 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
        return std::nullopt;
    if (iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1))
        return std::nullopt;
    out.truncate(outPtr - out.data());
    return QString::fromUtf8(out);
}

} // namespace keyflow
