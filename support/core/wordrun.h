// A finished romaji drill and its kana units, as the romaji window hands them to the store.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace keyflow {

// How one kana unit of a romaji drill was typed: the word judge gives it for each unit of a word,
// the drill numbers the words, and the store keeps it.
struct KanaStroke {
    int word = 0; // the word's place in the drill, from 0
    int pos = 0; // the unit's place in its word, from 0
    QString kana; // the unit in hiragana: "し", "しゃ", "っ", "ー"
    // The keys that spelled it, without the wrong keys: the letters in romaji (for っ by doubling, the
    // doubled letter), the kana keys in kana input ("か゛").
    QString typed;
    int misses = 0; // wrong keys while it was the unit being typed
    int ms = -1; // milliseconds since the previous unit was complete; -1 for the drill's first
};

// What a Japanese drill was: ten entries of a list, a stretch of a text, or a test of a fixed length.
enum class DrillKind { Words, Text, Test };

// How the kana were typed: spelled in romaji, or each on its own key of the JIS kana layout.
enum class KanaInput { Romaji, Kana };

// The most entries one drill may hold: a ten-minute test of the shortest words stays far below it.
inline constexpr int MaxDrillEntries = 100000;

// One finished romaji drill as the romaji window hands it to the record store.
struct WordRun {
    QString id; // the drill's identity, given when its last key was typed
    QDateTime moment; // when the last key was typed
    QString list; // the name of the word list
    int words = 0;
    int kana = 0; // kana units typed
    int keys = 0; // every key judged, wrong ones included
    int misses = 0; // wrong keys
    int ms = 0; // from the first key to the last (the result shown times from the first word shown)
    QList<KanaStroke> units;
    DrillKind kind = DrillKind::Words;
    int testSeconds = 0; // the test's length, for a test only
    int textStart = -1; // the sentence a text's stretch started at, for a text only
    KanaInput input = KanaInput::Romaji;
};

// The names the records keep these by, and back: "words", "text", "test"; "romaji", "kana". A name
// the program does not know gives nothing.
inline QString DrillKindName(DrillKind kind)
{
    switch (kind) {
    case DrillKind::Text:
        return QStringLiteral("text");
    case DrillKind::Test:
        return QStringLiteral("test");
    case DrillKind::Words:
        break;
    }
    return QStringLiteral("words");
}

inline std::optional<DrillKind> DrillKindNamed(QStringView name)
{
    for (const DrillKind kind : { DrillKind::Words, DrillKind::Text, DrillKind::Test }) {
        if (name == DrillKindName(kind))
            return kind;
    }
    return std::nullopt;
}

inline QString KanaInputName(KanaInput input)
{
    return input == KanaInput::Kana ? QStringLiteral("kana") : QStringLiteral("romaji");
}

inline std::optional<KanaInput> KanaInputNamed(QStringView name)
{
    for (const KanaInput input : { KanaInput::Romaji, KanaInput::Kana }) {
        if (name == KanaInputName(input))
            return input;
    }
    return std::nullopt;
}

} // namespace keyflow
