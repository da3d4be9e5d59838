// The words core's judgement of the side file's Japanese drills, handed to the store at the start.
#pragma once

#include <QString>

namespace keyflow {

// From now on the side file's Japanese drills are judged against the kana table (romaji input) or
// the kana layout (kana input) of the portable folder at `dataRoot`, read the first time a drill
// needs it. The store keeps the side file but cannot reach the words core, which knows how a kana is
// typed; the start, which reaches both, joins them, before the side file is first read.
void JudgeSideFileUnits(const QString& dataRoot);

} // namespace keyflow
