// Creates the shipped practice database: kf_makedb <schema.sql> <database file> <SQLite folder>
// [--version N]. The schema file holds the database as first shipped; the program's own migrations
// then take it to the current version (or to N). Any failure leaves no file behind.

#include "recordsfile.h"
#include "schema.h"
#include "sqliteaccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

using namespace keyflow;

namespace {

int Fail(const QString& what, const QString& database = QString())
{
    std::fprintf(stderr, "kf_makedb: %s\n", qUtf8Printable(what));
    if (!database.isEmpty()) {
        ClosePracticeDb();
        QFile::remove(database);
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    int version = SchemaVersion;
    if (const qsizetype at = args.indexOf(QStringLiteral("--version")); at >= 0 && at + 1 < args.size()) {
        version = args.at(at + 1).toInt();
        args.remove(at, 2);
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kf_makedb <schema.sql> <database file> <SQLite folder> [--version N]\n");
        return 2;
    }
    const QString schemaPath = args[0];
    const QString database = args[1];

    QFile schemaFile(schemaPath);
    if (!schemaFile.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read the schema ") + schemaPath);
    const QString schema = QString::fromUtf8(schemaFile.readAll());

    // Never write into an existing database: it may hold a learner's records.
    if (QFileInfo::exists(database) || QFileInfo(database).isSymLink())
        return Fail(database + QStringLiteral(" already exists"));
    if (const Outcome loaded = LoadSqlite(args[2]); !loaded.ok())
        return Fail(loaded.errorText);

    QFile created(database);
    // The learner's records are the learner's alone from the first byte.
    if (!created.open(QIODevice::NewOnly | QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Fail(QStringLiteral("cannot create ") + database + QStringLiteral(": ") + created.errorString());
    created.close();
    if (const Outcome opened = OpenPracticeDb(database); !opened.ok())
        return Fail(opened.errorText, database);
    // The connection is opened by its UTF-16 name, which would make the new file UTF-16: the texts are
    // kept as UTF-8, half the size, as every earlier install made them.
    if (const Outcome encoded = SQLite3Run(QStringLiteral("pragma encoding = 'UTF-8'")); !encoded.ok())
        return Fail(encoded.errorText, database);
    if (const Outcome made = SQLite3RunScript(schema); !made.ok())
        return Fail(schemaPath + QStringLiteral(": ") + made.errorText, database);
    if (const Outcome migrated = MigrateRecords(version); !migrated.ok())
        return Fail(migrated.errorText, database);
    ClosePracticeDb();
    return 0;
}
