/*
 * Defines the table t_key and turns a typed drill into the values of its rows. KeyInsertSql and
 * KeyRows must be changed together, since the values are bound by position.
 */
#include "keytable.h"

#include "daytext.h"
#include "sqlitebound.h"

namespace keyflow {

// SQLite stores text even in an integer column, hence the typeof checks. The index carries letter,
// misses and ms after the day, so letter totals over a period can be read from it alone.
QStringList KeyTableSchemaSql()
{
    return {
        QStringLiteral("create table if not exists t_key(\n"
                       "    ymd    text    not null check (ymd glob '[0-9][0-9][0-9][0-9]/[01][0-9]/[0-3][0-9]'),\n"
                       "    hns    text    not null check (hns glob '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),\n"
                       "    target text    not null check (target in ('A-P', 'Q-Z', 'A-Z')),\n"
                       "    letter text    not null check (length(letter) = 1 and letter between 'A' and 'Z'),\n"
                       "    misses integer not null check (typeof(misses) = 'integer' and misses >= 0),\n"
                       "    ms     integer          check (ms is null or (typeof(ms) = 'integer' and ms >= 0))\n"
                       ")"),
        QStringLiteral("create index if not exists ix_t_key_day on t_key(ymd, letter, misses, ms)"),
    };
}

// A failure at the index leaves the table in place; calling again completes it.
QString EnsureKeyTable()
{
    // The bound runner returns every failure, a lock included, instead of ending the program.
    for (const QString& sql : KeyTableSchemaSql()) {
        QString errorText = SQLite3NonQueryBound(sql, { QVariantList() });
        if (!errorText.isEmpty())
            return errorText;
    }
    return QString();
}

QString KeyInsertSql()
{
    return QStringLiteral("insert into t_key(ymd, hns, target, letter, misses, ms) values(?, ?, ?, ?, ?, ?)");
}

QList<QVariantList> KeyRows(const PracticeRun& run)
{
    const QString day = YmdText(run.moment);
    const QString time = HnsText(run.moment);
    QList<QVariantList> rows;
    rows.reserve(run.letters.size());
    for (const LetterStroke& stroke : run.letters) {
        // A missing time must become NULL, because the table's check refuses -1; a measured 0
        // stays 0.
        const QVariant ms = stroke.ms < 0 ? QVariant() : QVariant(qint64(stroke.ms));
        rows.append({ day, time, run.target, QString(QLatin1Char(stroke.letter)), qint64(stroke.misses), ms });
    }
    return rows;
}

} // namespace keyflow
