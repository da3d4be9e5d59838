#pragma once

// The JIS kana layout of kana input: which key types which kana, and a reading as the keys to press.

#include "outcome.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace keyflow {

// A key to press in kana input: where it is (its X key code, the evdev scan code + 8, which a key
// event's native scan code is on X11 and Wayland) and whether Shift is held.
struct KanaKeyPress {
    int code = 0;
    bool shift = false;
    friend bool operator==(const KanaKeyPress&, const KanaKeyPress&) = default;
};

// One physical key of the kana layout.
struct KanaLayoutKey {
    QString name; // in the X keyboard database: "AD05"; the letters after A say the row (E the digits)
    int code = 0; // X key code
    QString legend; // the alphabet legend printed on a Japanese keyboard
    QChar kana; // what it types
    QChar shifted; // what it types with Shift; null where Shift types the same kana
};

// One kana of a reading as the keys that type it: its own key, or the base kana's key then ゛ or ゜.
struct KanaInputUnit {
    QString kana; // in hiragana: "か", "が", "ぁ", "ー"
    std::vector<KanaKeyPress> keys; // one or two
};

// The JIS kana layout of kana input, read from data/jis-kana.tsv: which key types which kana.
class KanaLayout {
public:
    // Reads the layout in the file in place of what this one holds; a failure's text is for the
    // learner, and leaves the layout as it was.
    Outcome load(const QString& path);
    // The same from the file's text; `source` names it in error texts.
    Outcome parse(const QString& text, const QString& source);

    const std::vector<KanaLayoutKey>& keys() const { return m_keys; }
    // The key with that X key code; null when the layout has none.
    const KanaLayoutKey* keyAt(int code) const;
    // The key press that types a kana of its own (not a voiced one); nothing when no key does.
    std::optional<KanaKeyPress> pressFor(QChar kana) const;
    // The kana a key press types: the Shift kana with Shift held where the key has one, the key's
    // kana otherwise; null for a code the layout lacks.
    QChar kanaOf(KanaKeyPress press) const;
    // The keys of ゛ and ゜.
    KanaKeyPress voicedMark() const { return m_voiced; }
    KanaKeyPress semiVoicedMark() const { return m_semiVoiced; }

    // The reading (hiragana or katakana, taken in its NFKC form, katakana as its hiragana) as the
    // keys that type it, one unit per kana; nothing when some character has no key (ゐ, ヵ, a latin
    // letter) or the reading is empty.
    std::optional<std::vector<KanaInputUnit>> unitsOf(QStringView reading) const;
    bool canType(QStringView reading) const { return unitsOf(reading).has_value(); }

private:
    std::vector<KanaLayoutKey> m_keys;
    std::array<qint16, 256> m_byCode {}; // index + 1 into m_keys, 0 for none
    QHash<char16_t, KanaKeyPress> m_presses; // every kana of its own key, Shift kana included
    KanaKeyPress m_voiced;
    KanaKeyPress m_semiVoiced;
};

// The X key codes a US keyboard lacks of the JIS layout: the ¥ key (ー) and the ろ key.
inline const QList<int> UsKeyboardMissingCodes { 132, 97 };

// Whether typing the reading takes one of the keys (`codes`, X key codes): ろ and ー take keys a US
// keyboard lacks. False for a reading the layout cannot type.
bool NeedsKeyAmong(const KanaLayout& layout, QStringView reading, const QList<int>& codes);

// The kana the layout puts on keys a keyboard lacks, in the layout's order.
QStringList KanaOnMissingKeys(const KanaLayout& layout, const QList<int>& missingCodes);
// What the window says once of them: "¥ キーと ろ キーのないキーボード（US 配列など）では「ー」「ろ」を
// 打てません。"; empty when every kana has its key.
QString MissingKanaNotice(const KanaLayout& layout, const QList<int>& missingCodes = UsKeyboardMissingCodes);

// The shipped layout (<root>/data/jis-kana.tsv), read the first time it is asked for and kept for
// the rest of the run; a failure says why it cannot be read, and leaves `layout` null.
Outcome SharedKanaLayout(const QString& dataRoot, const KanaLayout*& layout);

} // namespace keyflow
