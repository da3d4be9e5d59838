// The versions of the practice database and the migrations between them.
#pragma once

#include "outcome.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace keyflow {

// The versions of the practice database and the ordered migrations between them. The version is the
// file's user_version: 0 is the database as first shipped (t_learn alone), each migration takes a
// file one version further in a transaction of its own, and a file newer than the program is
// refused and left untouched.

inline constexpr int SchemaVersion = 6;

struct Migration {
    int version; // the version the file has after it
    const char* name;
    QStringList (*statements)();
};

// In the order they run.
const std::vector<Migration>& Migrations();

// The tables the program writes, each with its columns in their order.
struct TableShape {
    QString name;
    QStringList columns;
};
const std::vector<TableShape>& CurrentTables();

// The columns of a table of the open database in their order; empty for no such table.
Outcome TableColumns(const QString& table, QStringList& columns);

// The file's version.
Outcome RecordsVersion(int& version);

// Takes the open database to `upTo` (the program's version unless given), one migration after the
// other, each in its own transaction that a lock is waited out for. Before a migration adds a table
// that the file holds already, the table must have the shape that version gave it: a file with
// another table of that name is refused (Fault::NotADatabase), and so is a newer file (Fault::Newer);
// either is left as it was.
Outcome MigrateRecords(int upTo = SchemaVersion);

// The refusal of a file of that version, newer than the program (or no version a program gave).
Outcome NewerFileFailure(int version);

} // namespace keyflow
