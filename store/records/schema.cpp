// Taking a file to the program's version: every step checked against the file before the first runs,
// each step in a transaction of its own, and the refusal of a file no version of the program reads.
#include "schema.h"

#include "lockretry.h"
#include "migrationsteps.h"
#include "sqliteaccess.h"
#include "sqlitebound.h"
#include "text.h"

#include <QHash>

namespace keyflow {

namespace {
    const QString NothingWritten = QStringLiteral("ファイルには何も書き込んでいません。");

    Outcome SetVersion(int version)
    {
        return SQLite3Run(QStringLiteral("pragma user_version = %1").arg(version));
    }

    // A table, view or index of the file, by its name as SQLite compares names (ASCII letters without
    // regard to case). Triggers have names of their own, which no migration meets.
    struct SchemaEntry {
        QString type;
        QStringList columns; // of a table or view
    };
    using Schema = QHash<QString, SchemaEntry>;

    QString Key(const QString& name)
    {
        QString key = name;
        for (QChar& c : key) {
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + (u'a' - u'A'));
        }
        return key;
    }

    Outcome ReadSchema(Schema& schema)
    {
        schema.clear();
        QStringList tables;
        Outcome outcome = SQLite3QueryBound(
            QStringLiteral("select type, name from sqlite_schema where type in ('table', 'view', 'index')"), {},
            [&](const SqlRow& row) {
                schema.insert(Key(row.text(1)), { row.text(0), {} });
                if (row.text(0) != u"index")
                    tables << row.text(1);
            });
        for (const QString& table : tables) {
            if (!outcome.ok())
                break;
            outcome = TableColumns(table, schema[Key(table)].columns);
        }
        return outcome;
    }

    QString KindName(const QString& type)
    {
        if (type == u"table")
            return QStringLiteral("表");
        if (type == u"view")
            return QStringLiteral("ビュー");
        return QStringLiteral("索引");
    }

    // Why the file as it is cannot take the migration, in the learner's words; empty when it can.
    QString Unmet(const Requirement& requirement, const Schema& schema)
    {
        const auto found = schema.constFind(Key(requirement.name));
        const bool present = found != schema.cend();
        const bool isTable = present && found->type == u"table";
        switch (requirement.need) {
        case Need::Table:
            if (!present)
                return QStringLiteral("記録のファイルに表 %1 がありません。").arg(requirement.name);
            break;
        case Need::TableOrNothing:
            if (!present)
                return QString();
            break;
        case Need::IndexOrNothing:
            if (present && found->type != u"index")
                return QStringLiteral("記録のファイルには、このプログラムが作る索引 %1 と同じ名前の%2があります。")
                    .arg(requirement.name, KindName(found->type));
            return QString();
        case Need::Nothing:
            if (!present)
                return QString();
            if (isTable)
                return QStringLiteral("記録のファイルにある表 %1 は、このプログラムの表と形が違います（列: %2）。")
                    .arg(requirement.name, found->columns.join(QStringLiteral(", ")));
            return QStringLiteral("記録のファイルには、このプログラムが作る %1 と同じ名前の%2があります。")
                .arg(requirement.name, KindName(found->type));
        }
        if (!isTable)
            return QStringLiteral("記録のファイルの %1 は表ではありません（%2）。")
                .arg(requirement.name, KindName(found->type));
        if (found->columns != requirement.columns)
            return QStringLiteral("記録のファイルにある表 %1 は、このプログラムの表と形が違います（列: %2）。")
                .arg(requirement.name, found->columns.join(QStringLiteral(", ")));
        return QString();
    }

    // Every table, view and index the migrations from `version` to `upTo` will meet, checked against the
    // file before the first of them runs, each as the migrations before it will have left it: a file
    // one of them cannot take is refused while nothing has been written.
    Outcome CheckBeforeMigrating(int version, int upTo)
    {
        Schema schema;
        Outcome outcome = ReadSchema(schema);
        if (!outcome.ok())
            return outcome;
        for (const Step& step : MigrationSteps()) {
            if (step.migration.version <= version || step.migration.version > upTo)
                continue;
            for (const Requirement& requirement : step.needs) {
                if (const QString why = Unmet(requirement, schema); !why.isEmpty())
                    return Outcome::failure(
                        Fault::NotADatabase, why + NothingWritten + PathParagraph(PracticeDbPath()));
            }
            for (const TableShape& table : step.leaves)
                schema.insert(Key(table.name), { QStringLiteral("table"), table.columns });
        }
        return {};
    }

    // One migration in its own transaction: all of it, with the new version, or nothing. The needs
    // are met again inside it, should another program have changed the file since they were checked.
    Outcome Apply(const Step& step)
    {
        SqlTransaction transaction;
        if (!transaction.began().ok())
            return transaction.began();
        Schema schema;
        Outcome outcome = ReadSchema(schema);
        if (!outcome.ok())
            return outcome;
        for (const Requirement& requirement : step.needs) {
            if (const QString why = Unmet(requirement, schema); !why.isEmpty())
                return Outcome::failure(Fault::NotADatabase, why);
        }
        for (const QString& sql : step.migration.statements()) {
            outcome = SQLite3Run(sql);
            if (!outcome.ok())
                return outcome;
        }
        outcome = SetVersion(step.migration.version);
        if (!outcome.ok())
            return outcome;
        return transaction.commit();
    }

} // namespace

Outcome TableColumns(const QString& table, QStringList& columns)
{
    columns.clear();
    return SQLite3QueryBound(QStringLiteral("select name from pragma_table_info(?1) order by cid"), { table },
        [&columns](const SqlRow& row) { columns << row.text(0); });
}

Outcome RecordsVersion(int& version)
{
    version = 0;
    return SQLite3QueryBound(QStringLiteral("pragma user_version"), {},
        [&version](const SqlRow& row) { version = static_cast<int>(row.integer(0)); });
}

Outcome VersionRefused(int version)
{
    if (version < 0) {
        return Outcome::failure(Fault::NotADatabase,
            QStringLiteral("この記録のファイルの版（%1）は、どの版のKeyflowも書かない版です。Keyflowの記録の"
                           "ファイルではありません。")
                    .arg(version)
                + NothingWritten + PathParagraph(PracticeDbPath()));
    }
    return Outcome::failure(Fault::Newer,
        QStringLiteral("この記録のファイルは、新しい版のKeyflowで書かれています（ファイルの版 %1、"
                       "このプログラムが読めるのは版 %2 まで）。新しい版のKeyflowで開いてください。")
                .arg(version)
                .arg(SchemaVersion)
            + NothingWritten + PathParagraph(PracticeDbPath()));
}

Outcome MigrateRecords(int upTo)
{
    int version = 0;
    Outcome outcome = RetryWhileLocked([&version] { return RecordsVersion(version); });
    if (!outcome.ok())
        return outcome;
    if (version > SchemaVersion || version < 0)
        return VersionRefused(version);
    if (version >= upTo)
        return {};
    outcome = RetryWhileLocked([version, upTo] { return CheckBeforeMigrating(version, upTo); });
    if (!outcome.ok())
        return outcome;
    const int from = version;
    for (const Step& step : MigrationSteps()) {
        if (step.migration.version <= version || step.migration.version > upTo)
            continue;
        outcome = RetryWhileLocked([&step] { return Apply(step); });
        if (!outcome.ok()) {
            // The migrations before it are committed: the learner is told how far the file came.
            const QString done = version == from
                ? NothingWritten
                : QStringLiteral("記録のファイルは版 %1 から版 %2 まで新しくしました。版 %3 への変更は取り消しました。")
                      .arg(from)
                      .arg(version)
                      .arg(step.migration.version);
            outcome.errorText += (outcome.errorText.isEmpty() ? QString() : CrLf) + done;
            if (outcome.fault == Fault::NotADatabase)
                outcome.errorText += PathParagraph(PracticeDbPath());
            return outcome;
        }
        version = step.migration.version;
    }
    return {};
}

} // namespace keyflow
