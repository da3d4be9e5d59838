// What the romaji window's parts share: the display's colours, the waits, the program's reader.
#pragma once

#include "readermodule.h"

#include <QColor>

namespace keyflow {

// The kana typed in the reading; the guide's keys still to type; the next entry below the one typed.
inline const QColor DoneKanaColour(0x1c, 0x5f, 0xb0);
inline const QColor GuideColour(0x80, 0x80, 0x80);
inline const QColor NextEntryColour(0x50, 0x50, 0x50);

// A text made ready for longer than this shows its progress, with a button to cancel.
inline constexpr int ProgressDelayMs = 400;

// The reader module of the program folder, opened the first time a text needs it and kept for the
// rest of the run.
OpenReader ProgramReader();

} // namespace keyflow
