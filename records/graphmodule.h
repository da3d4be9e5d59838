#pragma once

#include "graphdata.h"

#include <QString>

namespace keyflow {

// The graph module, loaded the first time a graph window opens, from the program folder.

// The factory of the module; null, with the reason in errorText, where it cannot be loaded.
GraphFactory LoadGraphModule(QString& errorText);

// Where the module is looked for; empty (the default) is the program folder.
void SetGraphModuleFolder(const QString& folder);

} // namespace keyflow
