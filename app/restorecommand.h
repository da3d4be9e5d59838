// The portable folder's restore command, run without a window.
#pragma once

namespace keyflow {

// The portable folder's restore: `keyflow --restore [<backup file>]` puts the named daily copy, or
// the newest one that passes its check, in place of db/kf.sqlite3 without a window, as the offer in
// the window does. It refuses while another copy of the program runs from the folder, prints what
// it did and where the old file went, and returns 0; a failure says why on standard error, in
// Japanese, and returns 1.
int RunRestoreCommand(int argc, char** argv);

} // namespace keyflow
