#pragma once

// The migrations' own table: each version's statements, what each step needs of the file before it
// runs and how it leaves the tables, read by the schema's migrating and checking.

#include "schema.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace keyflow {

// What a migration needs of a name in the file before it runs.
enum class Need {
    Table, // a table of these columns, which it reads or changes
    TableOrNothing, // nothing, or a table of these columns, which "create table if not exists" keeps
    IndexOrNothing, // nothing, or an index, which "create index if not exists" keeps
    Nothing, // no table, view or index: the migration makes one of that name
};
struct Requirement {
    Need need;
    QString name;
    QStringList columns;
};
struct Step {
    Migration migration;
    std::vector<Requirement> needs;
    std::vector<TableShape> leaves; // the tables as the migration leaves them
};

// In the order they run.
const std::vector<Step>& MigrationSteps();

} // namespace keyflow
