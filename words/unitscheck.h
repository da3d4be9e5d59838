// Whether a finished Japanese drill's kana units were typed as its input types them.
#pragma once

#include "kanalayout.h"
#include "kanatable.h"
#include "outcome.h"
#include "wordrun.h"

namespace keyflow {

// Judges each unit's `typed` as the drill's input types its kana, for a drill read back from a file
// rather than typed here; a timed test may have ended anywhere, so its last unit needs no unit after
// it. Fails with Fault::NotADatabase, saying which unit and why.

// Romaji input: `typed` is one of the unit's spellings in the kana table, with the rules that depend
// on the unit after it in its word: ん's single n only before a spelling that starts with none of
// a i u e o y n, or at the end of a word that another follows; っ by doubling only the first letter
// of the next unit's spelling, any consonant but n (t before ch).
Outcome CheckRomajiUnits(const KanaTable& table, const WordRun& run);

// Kana input: `typed` is the kana on the keys the JIS layout gives the unit, its voiced mark included.
Outcome CheckKanaUnits(const KanaLayout& layout, const WordRun& run);

} // namespace keyflow
