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
// other, each in its own transaction that a lock is waited out for. Before the first of them runs,
// every table, view and index the migrations will meet is checked as the ones before will have left
// it: a table they read or change must have the shape its version gave it, and a name they make must
// be free (or, where they make it only when it is missing, of the same kind and shape). A file that
// fails the check is refused (Fault::NotADatabase), and so is one newer than the program
// (Fault::Newer) or of a version no program gives; each is left as it was. A migration that still
// fails says how far the ones before it brought the file.
Outcome MigrateRecords(int upTo = SchemaVersion);

// The refusal of a file of that version: newer than the program (Fault::Newer), or below 0, which no
// Keyflow writes (Fault::NotADatabase).
Outcome VersionRefused(int version);

} // namespace keyflow
