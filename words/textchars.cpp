// The character classes of a learner's text and the reading of punctuation, digits and letters.
#include "textchars.h"

#include "kanatable.h"

#include <QStringView>

namespace keyflow {

namespace {
    // The punctuation a key types, in the input method's form: the ASCII key first, then the forms
    // a text may hold for it.
    struct Punctuation {
        char16_t typed;
        char16_t forms[3];
    };
    constexpr Punctuation PunctuationKeys[] = {
        { u'、', { u',', u'、', 0 } },
        { u'。', { u'.', u'。', 0 } },
        { u'・', { u'/', u'・', 0 } },
        { u'「', { u'[', u'「', u'『' } },
        { u'」', { u']', u'」', u'』' } },
        { u'！', { u'!', u'！', 0 } },
        { u'？', { u'?', u'？', 0 } },
        { u'ー', { u'-', u'ー', 0 } },
        { u'～', { u'~', u'～', u'〜' } },
    };

    char16_t TypedPunctuation(char32_t c)
    {
        for (const Punctuation& key : PunctuationKeys) {
            for (const char16_t form : key.forms) {
                if (form && c == form)
                    return key.typed;
            }
        }
        return 0;
    }

    bool IsAsciiAlnum(char32_t c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
} // namespace

bool NeedsReading(char32_t c)
{
    return (c >= 0x3005 && c <= 0x3007) || c == 0x309D || c == 0x309E || c == 0x30FD || c == 0x30FE
        || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0x20000 && c <= 0x3134F);
}

bool IsLiteral(char32_t c)
{
    return IsAsciiAlnum(c) || c == ' ' || c == '(' || c == ')' || TypedPunctuation(c) != 0;
}

QString LiteralReading(QStringView text)
{
    QString out = ToHiragana(text);
    for (QChar& c : out) {
        if (const char16_t typed = TypedPunctuation(c.unicode()))
            c = QChar(typed);
    }
    return out;
}

bool IsTypedReading(QStringView reading)
{
    if (reading.isEmpty())
        return false;
    for (const char32_t c : reading.toUcs4()) {
        if (!IsKanaCharacter(c) && !IsLiteral(c))
            return false;
    }
    return true;
}

QString CleanReading(QStringView typed)
{
    return LiteralReading(typed.toString().normalized(QString::NormalizationForm_KC).trimmed());
}

} // namespace keyflow
