#pragma once

#include "practicerun.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace keyflow {

// The only code that writes the table t_key: one row per letter of each typed drill.

// The statements that add the table and its index to a database that lacks them, as the shipped
// schema has them; they change nothing where both exist.
QStringList KeyTableSchemaSql();

// Adds the table to a practice database opened before it had one. Empty on success, else the error;
// it never ends the program.
QString EnsureKeyTable();

// The insert of one letter, with its values bound: ymd, hns, target, letter, misses, ms.
QString KeyInsertSql();
// The bound values of the run's letters, in the order of KeyInsertSql; ms -1 is stored as NULL.
QList<QVariantList> KeyRows(const PracticeRun& run);

} // namespace keyflow
