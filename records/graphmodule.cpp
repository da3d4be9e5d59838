// The loading of the graph module from the program folder, once, on the first graph.
#include "graphmodule.h"

#include "paths.h"

#include <QLibrary>

namespace keyflow {

namespace {
    QString& ModuleFolder()
    {
        static QString folder;
        return folder;
    }
} // namespace

void SetGraphModuleFolder(const QString& folder)
{
    ModuleFolder() = folder;
}

GraphFactory LoadGraphModule(QString& errorText)
{
    errorText.clear();
    // Kept loaded for the rest of the run once it has loaded.
    static QLibrary* library = nullptr;
    if (!library || !library->isLoaded()) {
        const QString folder = ModuleFolder().isEmpty() ? ProgramFolder() : ModuleFolder();
        // The very file the start verified, by its whole name: never another name the loader would try.
        auto* candidate = new QLibrary(folder + PathSeparator + QStringLiteral("libkeyflow_graph.so"));
        if (!candidate->load()) {
            errorText = candidate->errorString();
            delete candidate;
            return nullptr;
        }
        delete library;
        library = candidate;
    }
    const auto factory = reinterpret_cast<GraphFactory>(library->resolve(GraphFactoryName));
    if (!factory)
        errorText = library->errorString();
    return factory;
}

} // namespace keyflow
