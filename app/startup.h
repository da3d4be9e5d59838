#pragma once

#include <QString>

namespace keyflow {

class SingleInstance;

// The start-up's steps around the practice window, in their order; each ends the program with its
// message when it fails, before the window shows.

// One copy at a time, then the runtime files delivered beside the program.
void StartupChecks(SingleInstance& instance);

// SQLite from the program folder (ending without a message when it cannot be loaded), the practice
// records opened, brought to the program's version and checked, and the runs the side file kept
// stored. Returns what the learner is to be told once the window shows; usually nothing.
QString OpenDatabase();

} // namespace keyflow
