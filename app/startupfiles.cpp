/*
 * Verifies the runtime files and then loads SQLite on a second thread, which starts in the
 * constructor and is joined by the first request for the result or by the destructor.
 */
#include "startupfiles.h"

#include "runtimefiles.h"
#include "sqliteaccess.h"

namespace keyflow {

StartupFiles::StartupFiles(const QString& programFolder)
    : m_work([this, programFolder] {
        m_problem = RuntimeFileProblem(programFolder);
        // A file that failed is never loaded.
        if (m_problem.isEmpty())
            LoadSqliteLibraries(programFolder);
    })
{
}

StartupFiles::~StartupFiles()
{
    if (m_work.joinable())
        m_work.join();
}

const QString& StartupFiles::runtimeFileProblem()
{
    // The join makes the worker's write to m_problem visible here; later calls find nothing to
    // join and return the same text.
    if (m_work.joinable())
        m_work.join();
    return m_problem;
}

} // namespace keyflow
