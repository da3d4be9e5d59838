// The word judge, which takes each key against every accepted spelling of a word.
#pragma once

#include "kanatable.h"
#include "wordrun.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace keyflow {

enum class KeyResult {
    Right, // some accepted spelling of the rest of the word continues the keys typed
    Wrong, // none does; the key is not taken and counts as a miss of the unit being typed
    Neutral, // taken without a verdict: the n finishing the previous word's ん, or a key after the word
};

// What a word's judge needs to know of the word before it in the drill.
struct WordStart {
    bool firstInDrill = true; // then the first unit has no time
    qint64 previousKeyMs = 0; // the last key of the previous word, where the first unit's time starts
    bool afterSingleN = false; // the previous word ended in ん typed as a single n
};

// Judges the keys typed for one word, key by key, against every accepted spelling of its reading:
// each unit's spellings, a combined unit typed as its parts, ん as nn, n', xn or (where the next
// unit allows it) a single n, and っ by its own spellings or by doubling the next consonant. All
// live parses are followed at once; the guide shows the style's spelling of the rest, continuing
// whatever the learner chose so far. The table must outlive the judge.
class WordJudge {
public:
    // A reading the table cannot spell gives a judge with no units that is done at once.
    WordJudge(const KanaTable& table, QStringView reading, RomajiStyle style, const WordStart& start = {});

    // One key, lower-case ASCII ('a'-'z', '-', '\''), at `ms` on the caller's clock. Keys after
    // the word is done are Neutral.
    KeyResult press(char key, qint64 ms);

    bool done() const { return m_done; }
    const QString& typed() const { return m_typed; } // the right keys so far
    const QString& guide() const { return m_guide; } // the keys still to type

    int unitCount() const { return int(m_units.size()); }
    const QStringList& units() const { return m_kana; }
    // Units are typed in order: those before the one being typed are complete (unitCount() when done).
    int completedUnits() const { return m_current; }
    int currentUnit() const { return m_current; }

    // How each unit was typed, once done(), the word's place in the drill left at 0; empty before.
    QList<KanaStroke> records() const;
    // Whether the word was finished by a single n for its last ん.
    bool endedWithSingleN() const;
    // The start of the next word of the same drill.
    WordStart nextStart() const;

private:
    enum class Kind : quint8 { Plain, N, SmallTsu };
    struct Unit {
        const std::vector<std::string>* spellings;
        Kind kind;
        int single; // index of ん's "n" among its spellings, -1 for other units
        bool singleAllowed; // the next unit can follow a single n (or there is none)
        int singleRank; // the single n's place in the style's order
        quint32 firstKeys; // keys a spelling of the unit may start with, っ's doubling included
        quint32 doubleKeys; // for っ: the letters it may take by doubling
        bool hasCh; // some spelling starts with "ch" (っ before it may be typed t: tchi)
        std::string preferred; // the style's spelling where the neighbours leave it free
    };
    // A live parse. At a unit's start (spelling -1), `need` is what the previous unit asked of
    // its first key: 0 nothing, 'V' none of a i u e o y n (after a single n), or a letter (after
    // っ doubled it).
    struct State {
        int unit;
        int spelling;
        int pos;
        char need;
        int node; // the last complete unit in m_nodes, -1 for none
    };
    // A unit completed on some parse: the keys typed[parent's end, end) spelled it.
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

    std::vector<Unit> m_units;
    QStringList m_kana;
    std::vector<std::string> m_suffix; // the preferred spelling from each unit to the end
    std::vector<State> m_live;
    std::vector<State> m_next;
    std::vector<Node> m_nodes;
    std::vector<int> m_misses;
    std::vector<qint64> m_keyMs;
    QString m_typed;
    QString m_guide;
    qint64 m_startMs;
    int m_final = -1; // the node that completed the word
    int m_current = 0;
    bool m_firstInDrill;
    bool m_afterSingleN;
    bool m_done = false;
};

// The whole word as the style's guide spells it.
QString PreferredSpelling(const KanaTable& table, QStringView reading, RomajiStyle style);

} // namespace keyflow
