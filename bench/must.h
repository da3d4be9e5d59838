// Stops a benchmark at a step that fails: a figure taken of failing calls would measure nothing.
#pragma once

#include "outcome.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace keyflow::bench {

inline void Must(const Outcome& outcome)
{
    if (outcome.ok())
        return;
    std::fprintf(stderr, "a step of the benchmark failed: %s\n", qPrintable(outcome.errorText));
    std::exit(2);
}

} // namespace keyflow::bench
