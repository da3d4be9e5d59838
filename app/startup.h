#pragma once

namespace keyflow {

class MessageService;
class SingleInstance;
class frmKF;

// The start-up's steps around the practice window, in their order; each ends the program with its
// message when it fails, before the window shows.

// One copy at a time, then the runtime files delivered beside the program.
void StartupChecks(SingleInstance& instance);

// SQLite from the program folder, the practice records opened and checked, and the runs the side
// file kept stored.
void OpenDatabase(frmKF& window, MessageService& messages);

} // namespace keyflow
