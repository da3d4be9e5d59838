// What the romaji window's parts share besides the guide's colours: the next entry's, the waits, the
// program's reader, the input's setting.
#pragma once

#include "readermodule.h"

#include <QColor>
#include <QString>

namespace keyflow {

// The next entry below the one typed, dimmed, still readable on the window's grey (4.4:1).
inline const QColor NextEntryColour(0x50, 0x50, 0x50);

// A text made ready for longer than this shows its progress, with a button to cancel.
inline constexpr int ProgressDelayMs = 400;

// The setting the input is kept in: "romaji" or "kana".
inline const QString InputSettingName = QStringLiteral("romaji.input");

// The reader module of the program folder, opened the first time a text needs it and kept for the
// rest of the run.
OpenReader ProgramReader();

} // namespace keyflow
