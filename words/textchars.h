// Which characters of a learner's text can be typed, and what each is typed as.
#pragma once

#include "kanatable.h"

#include <QString>

namespace keyflow {

// A text is typed as an input method takes it: kana in romaji, the Japanese punctuation and its
// ASCII forms on their keys (、 ,  。 .  ・ /  「 [  」 ]  ！ !  ？ ?  ー -  ～ ~), parentheses, digits,
// latin letters and the space as themselves. Kanji are typed through their reading. Everything else (emoji,
// symbols, other scripts, control characters) has no key and is left out of a text.

// The kana are IsKanaCharacter's, the kana table's.
// Characters only a reading says how to type: kanji, 々, 〆, 〇 and the kana iteration marks.
bool NeedsReading(char32_t c);
// Characters typed as a key of their own (punctuation, parentheses, digits, latin letters, the space);
// what they are typed as is LiteralReading.
bool IsLiteral(char32_t c);
inline bool IsTypeable(char32_t c)
{
    return IsKanaCharacter(c) || NeedsReading(c) || IsLiteral(c);
}

// The reading of a run of kana and literal characters: kana in hiragana, punctuation in the form
// the input method gives (、。・「」！？ー～; 『』 are typed as 「」), digits, letters and spaces as they
// are. Other characters are kept.
QString LiteralReading(QStringView text);

// True when every character of the reading can be typed: no kanji, no character without a key.
bool IsTypedReading(QStringView reading);

// A reading as the learner typed it over another: NFKC, katakana as hiragana, punctuation in the
// input method's form, spaces at the ends dropped; latin letters keep their case (the kana table's
// NormalizeReading is the form a reading is judged in).
QString CleanReading(QStringView typed);

} // namespace keyflow
