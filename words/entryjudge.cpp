// The romaji judge and the kana-input judge behind the drill's one face.
#include "entryjudge.h"

namespace keyflow {

// Adapts the two word judges to InputKey: press unpacks the kind of key its own input uses and
// hands it to the wrapped judge, and nextKey packs the judge's next key again. A key of the other
// kind never reaches the judge, so it counts no miss.
RomajiEntry::RomajiEntry(
    const KanaTable& table, QStringView reading, RomajiStyle style, const WordStart& start, KeySet guideKeys)
    : m_judge(table, reading, style, start, guideKeys)
{
}

KeyResult RomajiEntry::press(const InputKey& key, qint64 ms)
{
    const char* letter = std::get_if<char>(&key);
    return letter ? m_judge.press(*letter, ms) : KeyResult::Neutral;
}

std::optional<InputKey> RomajiEntry::nextKey() const
{
    // The guide's first letter is the next key, so an empty guide has to be caught before at(0)
    // reads it.
    if (m_judge.done() || m_judge.guide().isEmpty())
        return std::nullopt;
    return InputKey(static_cast<char>(m_judge.guide().at(0).toLatin1()));
}

KanaEntry::KanaEntry(const KanaLayout& layout, QStringView reading, const WordStart& start)
    : m_judge(layout, reading, start)
{
}

KeyResult KanaEntry::press(const InputKey& key, qint64 ms)
{
    const KanaKeyPress* press = std::get_if<KanaKeyPress>(&key);
    return press ? m_judge.press(*press, ms) : KeyResult::Neutral;
}

std::optional<InputKey> KanaEntry::nextKey() const
{
    const std::optional<KanaKeyPress> next = m_judge.nextKey();
    if (!next)
        return std::nullopt;
    return InputKey(*next);
}

} // namespace keyflow
