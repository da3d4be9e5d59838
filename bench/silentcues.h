// The cue player of the benchmarks' windows, which plays nothing, so that no sound system is timed.
#pragma once

#include "cueplayer.h"

#include <QString>

namespace keyflow::bench {

class SilentCues final : public CuePlayer {
public:
    void play(const QString&) override { }
};

} // namespace keyflow::bench
