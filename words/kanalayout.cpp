// The JIS kana layout read from its table, and a reading turned into the keys that type it.
#include "kanalayout.h"

#include "datatable.h"
#include "kanatable.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

namespace keyflow {

namespace {
    // Reads the layout's table into keys, an index by key code and a map from each kana to its
    // press, then uses them in both directions: from a code to its kana, and from a reading to the
    // presses that type it. load reads the file and parse checks and stores it, and the lookups
    // rely on what parse has checked. The functions at the end work out which kana a keyboard
    // without certain keys cannot type, and share one layout for the run.
    const QString LayoutName = QStringLiteral("かな配列の表");
    // ReadDataTableLines compares the header exactly, so a change to the columns has to be made
    // here, in the table and in the field checks of parse together.
    const QString LayoutHeader = QStringLiteral("key\tx_keycode\tlegend\tkana\tshifted");
    constexpr QChar Voiced(0x309B); // ゛
    constexpr QChar SemiVoiced(0x309C); // ゜
    constexpr QChar CombiningVoiced(0x3099);
    constexpr QChar CombiningSemiVoiced(0x309A);

    bool isKeyName(QStringView name)
    {
        return !name.isEmpty()
            && std::all_of(name.begin(), name.end(), [](QChar c) { return c.isDigit() || (c >= u'A' && c <= u'Z'); });
    }

    // One character, not a space, a control or half of a surrogate pair.
    bool isKanaField(QStringView field)
    {
        return field.size() == 1 && !field[0].isSurrogate() && field[0].isPrint() && !field[0].isSpace();
    }
} // namespace

Outcome KanaLayout::load(const QString& path)
{
    QString text;
    const Outcome read = ReadDataTableFile(path, LayoutName, text);
    return read.ok() ? parse(text, path) : read;
}

Outcome KanaLayout::parse(const QString& text, const QString& source)
{
    // The table is built in a local layout and moved into this object only after the last check,
    // so a failed parse leaves the layout as it was.
    KanaLayout layout;
    // Holds plain and Shift kana alike, which makes it the check for duplicates too: a kana may
    // stand only once in the whole table.
    QHash<char16_t, KanaKeyPress> presses;
    QSet<QString> names;
    std::vector<DataTableLine> lines;
    if (Outcome read = ReadDataTableLines(text, LayoutHeader, LayoutName, source, lines); !read.ok())
        return read;
    for (const DataTableLine& line : lines) {
        const QList<QStringView>& fields = line.fields;
        bool ok = fields.size() == 5;
        int code = 0;
        if (ok) {
            code = fields[1].toInt(&ok);
            // The order of the checks matters: the range comes before the code is used as an index
            // into m_byCode, and isKanaField before the first character of a field is read.
            ok = ok && code >= 8 && code <= 255 && layout.m_byCode[std::size_t(code)] == 0 && isKeyName(fields[0])
                && !names.contains(fields[0].toString()) && !fields[2].isEmpty() && isKanaField(fields[3])
                && (fields[4].isEmpty() || isKanaField(fields[4])) && !presses.contains(fields[3][0].unicode())
                && (fields[4].isEmpty() || (fields[4] != fields[3] && !presses.contains(fields[4][0].unicode())));
        }
        if (!ok)
            return Outcome::failure(Fault::Other, DataTableLineError(LayoutName, line.number, source));
        KanaLayoutKey key { fields[0].toString(), code, fields[2].toString(), fields[3][0],
            fields[4].isEmpty() ? QChar() : fields[4][0] };
        presses.insert(key.kana.unicode(), KanaKeyPress { code, false });
        if (!key.shifted.isNull())
            presses.insert(key.shifted.unicode(), KanaKeyPress { code, true });
        names.insert(key.name);
        layout.m_keys.push_back(std::move(key));
        // Stores the key's place counted from 1, since 0 marks a code without a key: the first key
        // is stored as 1 and keyAt takes the 1 off again.
        layout.m_byCode[std::size_t(code)] = qint16(layout.m_keys.size());
    }
    if (layout.m_keys.empty())
        return Outcome::failure(Fault::Other, QStringLiteral("かな配列の表にキーがありません: ") + source);
    // Every voiced kana needs them.
    if (!presses.contains(Voiced.unicode()) || !presses.contains(SemiVoiced.unicode()))
        return Outcome::failure(Fault::Other, QStringLiteral("かな配列の表に ゛ と ゜ のキーがありません: ") + source);
    layout.m_voiced = presses.value(Voiced.unicode());
    layout.m_semiVoiced = presses.value(SemiVoiced.unicode());
    layout.m_presses = std::move(presses);
    *this = std::move(layout);
    return {};
}

const KanaLayoutKey* KanaLayout::keyAt(int code) const
{
    // Callers may ask about any code, so the range is checked before the array is read.
    if (code < 0 || code > 255 || m_byCode[std::size_t(code)] == 0)
        return nullptr;
    return &m_keys[std::size_t(m_byCode[std::size_t(code)] - 1)];
}

std::optional<KanaKeyPress> KanaLayout::pressFor(QChar kana) const
{
    const auto found = m_presses.constFind(kana.unicode());
    if (found == m_presses.constEnd())
        return std::nullopt;
    return *found;
}

QChar KanaLayout::kanaOf(KanaKeyPress press) const
{
    const KanaLayoutKey* key = keyAt(press.code);
    if (!key)
        return QChar();
    // On a key without a Shift kana, Shift is ignored and the plain kana comes back.
    return press.shift && !key->shifted.isNull() ? key->shifted : key->kana;
}

std::optional<std::vector<KanaInputUnit>> KanaLayout::unitsOf(QStringView reading) const
{
    // The spacing marks would come out of NFKC as a space and a combining mark: as combining marks
    // they join the kana before them (か゛ is が) and stand alone for their own keys.
    QString text = reading.toString();
    text.replace(Voiced, CombiningVoiced).replace(SemiVoiced, CombiningSemiVoiced);
    text = ToHiraganaNfkc(text);
    // An empty reading counts as one that cannot be typed, not as a word of zero units.
    if (text.isEmpty())
        return std::nullopt;
    std::vector<KanaInputUnit> units;
    units.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        // A mark still separate after normalization found no kana to combine with; it becomes a
        // unit of its own, shown as the spacing mark.
        if (c == CombiningVoiced || c == CombiningSemiVoiced) {
            units.push_back({ QString(c == CombiningVoiced ? Voiced : SemiVoiced),
                { c == CombiningVoiced ? m_voiced : m_semiVoiced } });
            continue;
        }
        // The kana's own key is looked up before it is taken apart, so a kana the table gives a
        // key is typed with that one press.
        if (const std::optional<KanaKeyPress> own = pressFor(c)) {
            units.push_back({ QString(c), { *own } });
            continue;
        }
        // A voiced or semi-voiced kana: its base kana's own key, then the mark's.
        const QString parts = QString(c).normalized(QString::NormalizationForm_D);
        // が (U+304C) comes apart into か (U+304B) and U+3099, two parts; a character that does not
        // come apart has one part and no base.
        const std::optional<KanaKeyPress> base
            = parts.size() == 2 && !c.isSurrogate() ? pressFor(parts[0]) : std::nullopt;
        // One character without keys fails the whole reading, so callers never get a partial list
        // of units.
        if (!base || (parts[1] != CombiningVoiced && parts[1] != CombiningSemiVoiced))
            return std::nullopt;
        // One unit with two presses: the kana is recorded as が while the keys are か and then ゛.
        units.push_back({ QString(c), { *base, parts[1] == CombiningVoiced ? m_voiced : m_semiVoiced } });
    }
    return units;
}

bool NeedsKeyAmong(const KanaLayout& layout, QStringView reading, const QList<int>& codes)
{
    const std::optional<std::vector<KanaInputUnit>> units = layout.unitsOf(reading);
    // A reading that cannot be typed at all needs none of the keys, so the answer is false.
    if (!units)
        return false;
    return std::any_of(units->begin(), units->end(), [&codes](const KanaInputUnit& unit) {
        return std::any_of(
            unit.keys.begin(), unit.keys.end(), [&codes](const KanaKeyPress& key) { return codes.contains(key.code); });
    });
}

// The kana come in the layout's key order, whatever the order of the codes, each key's plain kana
// before its Shift kana.
QStringList KanaOnMissingKeys(const KanaLayout& layout, const QList<int>& missingCodes)
{
    QStringList kana;
    for (const KanaLayoutKey& key : layout.keys()) {
        if (!missingCodes.contains(key.code))
            continue;
        kana << QString(key.kana);
        if (!key.shifted.isNull())
            kana << QString(key.shifted);
    }
    return kana;
}

QString MissingKanaNotice(const KanaLayout& layout, const QList<int>& missingCodes)
{
    QStringList keys;
    for (const KanaLayoutKey& key : layout.keys()) {
        if (!missingCodes.contains(key.code))
            continue;
        // A key is known by its legend where that is no plain ASCII sign (¥), by its kana otherwise (ろ).
        const bool ascii
            = std::all_of(key.legend.begin(), key.legend.end(), [](QChar c) { return c.unicode() < 0x80; });
        keys << (ascii ? QString(key.kana) : key.legend) + QStringLiteral(" キー");
    }
    // Codes the layout has no key for name nothing; when no code is left to name, there is no
    // notice.
    if (keys.isEmpty())
        return QString();
    QString kana;
    for (const QString& one : KanaOnMissingKeys(layout, missingCodes))
        kana += QStringLiteral("「%1」").arg(one);
    // Equal sizes and every US code present: the order of the codes does not matter, but an
    // additional missing key drops the US remark.
    const bool us = missingCodes.size() == UsKeyboardMissingCodes.size()
        && std::all_of(UsKeyboardMissingCodes.begin(), UsKeyboardMissingCodes.end(),
            [&](int code) { return missingCodes.contains(code); });
    // The three texts are filled in by one call, so a % sign in a legend or kana is not taken for
    // a place to fill.
    return QStringLiteral("%1のないキーボード%2では%3を打てません。")
        .arg(keys.join(QStringLiteral("と ")), us ? QStringLiteral("（US 配列など）") : QString(), kana);
}

Outcome SharedKanaLayout(const QString& dataRoot, const KanaLayout*& layout)
{
    // Once a load has succeeded, `dataRoot` no longer matters and every call hands out the same
    // layout, which stays in place for judges that refer to it.
    static std::unique_ptr<KanaLayout> shared;
    return LoadedOnce(shared, dataRoot + QStringLiteral("/data/jis-kana.tsv"), layout);
}

} // namespace keyflow
