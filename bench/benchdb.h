#pragma once

// What the benchmarks that fill a practice database share.

#include "sqliteaccess.h"

#include <QString>

#include <cstdio>

namespace keyflow::bench {

// Runs a statement on the practice connection; says why on standard error when it fails.
inline bool Exec(const QString& sql)
{
    QString error;
    SQLite3NonQuery(sql, error);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return error.isEmpty();
}

} // namespace keyflow::bench
