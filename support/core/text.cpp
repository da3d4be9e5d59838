// Display widths of texts in half-width cells, padding to a width, and the digits-only test.
#include "text.h"

#include <QDir>

#include <iconv.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace keyflow {

QString IndentedPath(const QString& path)
{
    return QStringLiteral("　") + QDir::cleanPath(path);
}

QString PathParagraph(const QString& path)
{
    return CrLf + CrLf + IndentedPath(path);
}

namespace {
    // Code page 932 widths come from glibc's converter. A text is measured one character at a
    // time so that a character the code page lacks costs 2 without spoiling the rest; the width of
    // each BMP character is remembered, since the same few characters are measured again and again.
    class Cp932Widths {
    public:
        Cp932Widths()
            : m_cd(iconv_open("CP932", "UTF-8"))
            // iconv_open reports failure as the handle (iconv_t)-1.
            , m_open(reinterpret_cast<std::intptr_t>(m_cd) != -1)
        {
        }
        ~Cp932Widths()
        {
            if (m_open)
                iconv_close(m_cd);
        }
        Cp932Widths(const Cp932Widths&) = delete;
        Cp932Widths& operator=(const Cp932Widths&) = delete;

        int width(char32_t code)
        {
            // ASCII and the half-width katakana are the single bytes of the code page.
            if (code < 0x80 || (code >= 0xFF61 && code <= 0xFF9F))
                return 1;
            if (code > 0xFFFF)
                return convert(code);
            if (!m_bmp)
                m_bmp = std::make_unique<quint8[]>(0x10000);
            quint8& known = m_bmp[code];
            if (known == 0)
                known = static_cast<quint8>(convert(code) + 1);
            return known - 1;
        }

    private:
        int convert(char32_t code)
        {
            // Without the converter every character beyond the single bytes is taken as full-width.
            if (!m_open)
                return 2;
            char in[4];
            size_t inLeft = 0;
            if (code < 0x800) {
                in[0] = static_cast<char>(0xC0 | (code >> 6));
                in[1] = static_cast<char>(0x80 | (code & 0x3F));
                inLeft = 2;
            } else if (code < 0x10000) {
                in[0] = static_cast<char>(0xE0 | (code >> 12));
                in[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                in[2] = static_cast<char>(0x80 | (code & 0x3F));
                inLeft = 3;
            } else {
                in[0] = static_cast<char>(0xF0 | (code >> 18));
                in[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                in[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                in[3] = static_cast<char>(0x80 | (code & 0x3F));
                inLeft = 4;
            }
            char out[16];
            char* inPtr = in;
            char* outPtr = out;
            size_t outLeft = sizeof out;
            const size_t done = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            if (done == static_cast<size_t>(-1) || inLeft != 0) {
                // Clear whatever the failed call left behind before the next character.
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
                return 2;
            }
            return static_cast<int>(sizeof out - outLeft);
        }

        iconv_t m_cd;
        bool m_open;
        std::unique_ptr<quint8[]> m_bmp;
    };

    Cp932Widths& widths()
    {
        thread_local Cp932Widths table;
        return table;
    }

    // Calls f(position, length in code units, width) for each character of the text. A surrogate
    // pair is one character; a lone surrogate is one the code page cannot represent.
    template <typename F> void forEachCharacter(const QString& text, F&& f)
    {
        Cp932Widths& table = widths();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n;) {
            const char16_t unit = text[i].unicode();
            if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
                f(i, 2, table.width(QChar::surrogateToUcs4(unit, text[i + 1].unicode())));
                i += 2;
            } else if (QChar::isSurrogate(unit)) {
                f(i, 1, 2);
                ++i;
            } else {
                f(i, 1, table.width(unit));
                ++i;
            }
        }
    }

    qint64 displayWidth(const QString& text)
    {
        qint64 total = 0;
        forEachCharacter(text, [&total](qsizetype, qsizetype, int width) { total += width; });
        return total;
    }
} // namespace

qint16 AnsiByteLen(const QString& text)
{
    // Beyond its range the count stays at its largest value rather than wrapping to a negative width.
    const qint64 total = displayWidth(text);
    return static_cast<qint16>(qMin<qint64>(total, std::numeric_limits<qint16>::max()));
}

QString PadToWidth(const QString& text, int width, bool rightAlign)
{
    const qint64 target = qMax(width, 0);
    // Dropping last characters until the text fits keeps its longest prefix that fits.
    qint64 used = 0;
    qsizetype keep = 0;
    bool full = false;
    forEachCharacter(text, [&](qsizetype pos, qsizetype length, int cells) {
        if (full)
            return;
        if (used + cells > target) {
            full = true;
            return;
        }
        used += cells;
        keep = pos + length;
    });
    const QString spaces(static_cast<qsizetype>(target - used), u' ');
    const QString kept = text.left(keep);
    return rightAlign ? spaces + kept : kept + spaces;
}

bool IsDigitsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c > u'9' || c < u'0')
            return false;
    }
    return true;
}

} // namespace keyflow
