// The table of the alphabet drills.
#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace keyflow {

// The alphabet drills, the one list every layer takes them from: letter numbers (A is 1) and the
// target text under which a run is stored.
struct Drill {
    int first;
    int last;
    const char* target;

    constexpr int letters() const { return last - first + 1; }
    // The full alphabet is the drill that is graded.
    constexpr bool isFullAlphabet() const { return first == 1 && last == 26; }
};

inline constexpr std::array<Drill, 3> Drills { { { 1, 16, "A-P" }, { 17, 26, "Q-Z" }, { 1, 26, "A-Z" } } };
inline constexpr int DrillCount = static_cast<int>(Drills.size());
// A drill is timed between two readings of the clock of one day.
inline constexpr qint64 LongestDrillSeconds = 24 * 60 * 60 - 1;

// The position in Drills of the drill with these letters, or of this target text; -1 for none.
inline int DrillIndex(int first, int last)
{
    for (int i = 0; i < DrillCount; ++i) {
        if (Drills[i].first == first && Drills[i].last == last)
            return i;
    }
    return -1;
}

inline int DrillIndex(QStringView target)
{
    for (int i = 0; i < DrillCount; ++i) {
        if (target == QLatin1StringView(Drills[i].target))
            return i;
    }
    return -1;
}

inline QString TargetOf(int index)
{
    return QString::fromLatin1(Drills[static_cast<size_t>(index)].target);
}

} // namespace keyflow
