// The windows' remembered choices in t_setting.
#include "settings.h"

#include "lockretry.h"
#include "sqliteaccess.h"
#include "sqlitebound.h"

namespace keyflow {

Outcome ReadSetting(const QString& name, const QString& fallback, QString& value)
{
    // The fallback goes in first because the callback runs only for a stored row, so an unknown
    // name leaves it standing.
    value = fallback;
    return SQLite3QueryBound(QStringLiteral("select value from t_setting where name = ?1"), { name },
        [&value](const SqlRow& row) { value = row.text(0); });
}

Outcome WriteSetting(const QString& name, const QString& value)
{
    // The whole upsert is tried again while the database is locked; repeating it is harmless,
    // since it sets the same value.
    return RetryWhileLocked([&] {
        return SQLite3RunBound(QStringLiteral("insert into t_setting(name, value) values(?1, ?2)\n"
                                              "on conflict(name) do update set value = excluded.value"),
            { { name, value } });
    });
}

} // namespace keyflow
