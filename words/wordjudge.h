// The romaji judge of one word: its keys against every accepted spelling, and the guide.
#pragma once

#include "kanatable.h"
#include "wordrun.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keyflow {

enum class KeyResult {
    Right, // some accepted spelling of the rest of the word continues the keys typed (or the key
           // is the n that makes the previous word's ん nn)
    Wrong, // none does; the key is not taken and counts as a miss of the unit being typed
    Neutral, // taken without a verdict: a key after the word
};

// A set of the keys the judge knows (letters, digits, the marks, the space), one bit each: what a
// guide may ask for.
class KeySet {
public:
    static KeySet all() { return KeySet(~quint64(0)); }
    // The keys of the text; characters no spelling holds are left out.
    static KeySet of(std::string_view keys);
    bool contains(char key) const;
    bool containsAll(std::string_view keys) const;
    bool isAll() const { return m_bits == ~quint64(0); }

private:
    explicit KeySet(quint64 bits)
        : m_bits(bits)
    {
    }
    quint64 m_bits;
};

// The letters of the home and top rows, those a level bound to them is typed with.
inline constexpr std::string_view HomeAndTopRowLetters = "qwertyuiopasdfghjkl";

// Whether a spelling starting with the key cannot follow ん typed as a single n: a vowel, y or n.
constexpr bool IsVowelYN(char key)
{
    return key == 'a' || key == 'i' || key == 'u' || key == 'e' || key == 'o' || key == 'y' || key == 'n';
}
// Whether っ may take the key by doubling it: any consonant but n (y, w, x and l included, as the input
// methods do).
constexpr bool SmallTsuDoubles(char key)
{
    return key >= 'a' && key <= 'z' && key != 'n' && key != 'a' && key != 'i' && key != 'u' && key != 'e' && key != 'o';
}

// What a word's judge needs to know of its place in the drill and the word before it.
struct WordStart {
    bool firstInDrill = true; // then the first unit has no time
    qint64 previousKeyMs = 0; // the last key of the previous word, where the first unit's time starts
    bool afterSingleN = false; // the previous word ended in ん typed as a single n
    // Nothing follows the word: a final ん needs a whole spelling (nn), as nothing comes to finish a
    // single n.
    bool lastInDrill = false;
};

// Judges the keys typed for one word, key by key, against every accepted spelling of its reading:
// each unit's spellings, a combined unit typed as its parts, ん as nn, n', xn or (where the next
// unit allows it) a single n, and っ by its own spellings or by doubling the next consonant. After
// a word that ended in a single-n ん, a first n may be that ん's second n or the start of this
// word (kan + neko): both are followed until a key settles it. All live parses are followed at
// once; the guide shows the style's spelling of the rest, continuing whatever the learner chose so
// far, and where `guideKeys` is not every key, a spelling within those keys wherever one exists.
// The table must outlive the judge.
class WordJudge {
public:
    // A reading the table cannot spell gives a judge with no units that is done at once.
    WordJudge(const KanaTable& table, QStringView reading, RomajiStyle style, const WordStart& start = {},
        KeySet guideKeys = KeySet::all());

    // One key at `ms` on the caller's clock: a lower-case letter, a digit, a mark or the space as the
    // key types it (any other character is a wrong key). Keys after the word is done are Neutral.
    KeyResult press(char key, qint64 ms);

    bool done() const { return m_done; }
    QString typed() const { return m_typed.mid(m_typedFrom); } // the word's right keys so far
    const QString& guide() const { return m_guide; } // the keys still to type
    // The key the guide asks for next; nothing when done.
    std::optional<char> nextKey() const;

    int unitCount() const { return int(m_units.size()); }
    const QStringList& units() const { return m_kana; }
    // Units are typed in order: those before the one being typed are complete (unitCount() when done).
    int completedUnits() const { return m_current; }
    int currentUnit() const { return m_current; }

    // How each unit was typed, once done(), the word's place in the drill left at 0; empty before.
    QList<KanaStroke> records() const;
    // The units complete so far on the preferred parse (all of them once done): what a drill cut
    // short keeps of the word being typed.
    QList<KanaStroke> completedRecords() const;
    // Whether the word was finished by a single n for its last ん.
    bool endedWithSingleN() const;
    // When the preferred parse takes the word's first key for the n that made the previous word's ん
    // nn, that key's time; -1 otherwise. The key is not among this word's records.
    qint64 previousNMs() const;
    // The start of the next word of the same drill.
    WordStart nextStart() const;

private:
    enum class Kind : quint8 { Plain, N, SmallTsu };
    struct Unit {
        const std::vector<std::string>* spellings;
        Kind kind;
        int single; // index of ん's "n" among its spellings, -1 for other units
        bool singleAllowed; // the next unit can follow a single n (or there is none, and a word follows)
        int singleRank; // the single n's place in the style's order
        quint64 firstKeys; // keys a spelling of the unit may start with, っ's doubling included
        quint64 doubleKeys; // for っ: the letters it may take by doubling
        bool hasCh; // some spelling starts with "ch" (っ before it may be typed t: tchi)
        std::string preferred; // the style's spelling where the neighbours leave it free
    };
    // A live parse. At a unit's start (spelling -1), `need` is what the previous unit asked of
    // its first key: 0 nothing, 'V' none of a i u e o y n (after a single n), or a letter (after
    // っ doubled it). Spelling Claim: waiting for the n that would finish the previous word's ん.
    struct State {
        int unit;
        int spelling;
        int pos;
        char need;
        bool claimed; // the word's first key was the previous word's ん's second n
        int node; // the last complete unit in m_nodes, -1 for none
    };
    static constexpr int Claim = -2;
    // A unit completed on some parse: the keys typed[parent's end, end) spelled it. After a single
    // n, every parse starts from one of two roots (unit -1): the first key the word's own (end 0), or
    // the previous word's (end 1).
    struct Node {
        int parent;
        int unit;
        int rank; // the choice's place in the style's order; -1 where the guide's ん or っ is a single key
        int end;
    };

    void start(const State& from, char key, std::vector<State>& next);
    void complete(const State& from, int rank, char need, std::vector<State>& next);
    void keep(const State& state, std::vector<State>& next) const;
    bool before(const State& a, const State& b) const;
    bool satisfies(char need, int unit) const;
    void update();
    std::string completion(int unit, char need) const;
    // The first of the unit's spellings (but the single n) meeting `need` that keeps to the guide's
    // keys, else the first meeting it; empty when none does.
    std::string guideSpelling(const Unit& unit, char need) const;
    // The records of the first `count` units on the preferred parse.
    QList<KanaStroke> unitRecords(int count) const;

    std::vector<Unit> m_units;
    QStringList m_kana;
    std::vector<std::string> m_suffix; // the preferred spelling from each unit to the end
    std::vector<State> m_live;
    std::vector<State> m_next;
    std::vector<Node> m_nodes;
    std::vector<int> m_misses;
    std::vector<qint64> m_keyMs;
    QString m_typed; // every right key, the previous word's n first where a parse claims it
    QString m_guide;
    KeySet m_guideKeys;
    qint64 m_startMs;
    int m_final = -1; // the preferred parse's last complete unit: the one that completed the word once done
    int m_current = 0;
    int m_typedFrom = 0; // 1 where the preferred parse claims the first key for the previous word
    bool m_finalClaimed = false; // the preferred parse claims the first key for the previous word
    bool m_firstInDrill;
    bool m_afterSingleN;
    bool m_done = false;
};

// The whole word as the style's guide spells it, within `guideKeys` wherever a spelling is.
QString PreferredSpelling(
    const KanaTable& table, QStringView reading, RomajiStyle style, KeySet guideKeys = KeySet::all());

} // namespace keyflow
