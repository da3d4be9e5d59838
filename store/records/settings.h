// The choices the windows remember between starts, kept in the practice database.
#pragma once

#include "outcome.h"

#include <QString>

namespace keyflow {

// The few choices a window remembers between starts (the romaji window's list and spelling),
// kept in the practice database by name.

// The stored value, or `fallback` when there is none.
Outcome ReadSetting(const QString& name, const QString& fallback, QString& value);
Outcome WriteSetting(const QString& name, const QString& value);

} // namespace keyflow
