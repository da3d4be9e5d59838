// Reading EDICT's lines and its EUC-JP text.
#include "edict.h"

#include <QByteArray>

#include <cstdint>

namespace keyflow {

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
