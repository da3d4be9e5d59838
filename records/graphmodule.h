// The loading of the graph module, the first time a graph window opens.
#pragma once

#include "graphdata.h"
#include "outcome.h"

#include <QString>

namespace keyflow {

// The graph module, loaded the first time a graph window opens, from the program folder.

// The factory of the module; where it cannot be loaded, a failure with the system's reason, and a
// null factory.
Outcome LoadGraphModule(GraphFactory& factory);

// Where the module is looked for; empty (the default) is the program folder.
void SetGraphModuleFolder(const QString& folder);

} // namespace keyflow
