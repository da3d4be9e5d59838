#pragma once

// A long history written straight into the open practice database, for the benchmarks, and the
// copies of the shipped database it is written into.

#include "daysummary.h"
#include "sqliteaccess.h"

#include <QDate>
#include <QFile>
#include <QString>

#include <cstdio>

namespace keyflow::bench {

// A copy of the shipped database (or of `from`) at `to` that the learner alone may write; false
// when it cannot be made.
inline bool CopyDatabase(const QString& to, const QString& from = QStringLiteral(KEYFLOW_STAGE_DIR "/db/kf.sqlite3"))
{
    QFile::remove(to);
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

inline bool Exec(const QString& sql)
{
    const Outcome outcome = SQLite3Run(sql);
    if (!outcome.ok())
        std::fprintf(stderr, "%s\n", qPrintable(outcome.errorText));
    return outcome.ok();
}

// The day summaries made anew from the runs and letters, as the store keeps them.
inline bool FillSummaries()
{
    const Outcome outcome = RebuildDaySummaries();
    if (!outcome.ok())
        std::fprintf(stderr, "%s\n", qPrintable(outcome.errorText));
    return outcome.ok();
}

// `runs` runs over the ten years from `firstDay`, the three drills in turn, each with its identity as
// the store gives it (a random text in the form of a UUID).
inline bool FillRuns(int runs, const QDate& firstDay = QDate(2015, 1, 1))
{
    // Built by concatenation: the SQL's own %-formats are no placeholders.
    return Exec(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ")
               + QString::number(runs - 1) + QStringLiteral(") insert into t_learn select strftime('%Y/%m/%d', date('")
               + firstDay.toString(u"yyyy-MM-dd") + QStringLiteral("', '+' || (i * 3650 / ") + QString::number(runs)
               + QStringLiteral(") || ' days')), printf('%02d:%02d:%02d', 8 + i % 14, (i * 7) % 60, (i * 13) % 60), "
                                "case i % 3 when 0 then 'A-P' when 1 then 'Q-Z' else 'A-Z' end, 5 + i % 40 from n"))
        && Exec(QStringLiteral("insert into t_run(uid, learn) select lower(printf('%s-%s-%s-%s-%s', substr(h, 1, 8), "
                               "substr(h, 9, 4), substr(h, 13, 4), substr(h, 17, 4), substr(h, 21))), rowid "
                               "from (select hex(randomblob(16)) as h, rowid from t_learn "
                               "where rowid not in (select learn from t_run where learn is not null)) order by rowid"));
}

// `runs` runs spread at pseudo-random over the `days` days that end on `lastDay` (one day: all of them
// on it), at pseudo-random seconds, inserted in no particular order; no summaries.
inline bool FillSpreadRuns(int runs, int days, const QDate& lastDay)
{
    // Built by concatenation: the SQL's own %-formats are no placeholders.
    return Exec(QStringLiteral("insert into t_learn\n"
                               "with recursive n(i) as (select 0 union all select i + 1 from n where i < ")
        + QString::number(runs - 1) + QStringLiteral(")\nselect strftime('%Y/%m/%d', julianday('")
        + lastDay.toString(u"yyyy-MM-dd") + QStringLiteral("') - (i * 2654435761 % ") + QString::number(days)
        + QStringLiteral(")),\n"
                         "       printf('%02d:%02d:%02d', h / 3600, h / 60 % 60, h % 60),\n"
                         "       case i % 3 when 0 then 'A-P' when 1 then 'Q-Z' else 'A-Z' end,\n"
                         "       4 + i * 40503 % 117\n"
                         "from (select i, i * 2246822519 % 86400 as h from n)"));
}

// The letters of every run (16 for A-P, 10 for Q-Z, 26 for A-Z), then the day summaries of all of it.
inline bool FillLetters()
{
    return Exec(QStringLiteral("with recursive l(k) as (select 0 union all select k + 1 from l where k < 25) "
                               "insert into t_key(run, pos, letter, misses, ms) select t.rowid, l.k, "
                               "char((case t.target when 'Q-Z' then 81 else 65 end) + l.k), l.k % 3, "
                               "case when l.k = 0 then null else 150 + l.k * 7 end "
                               "from t_learn t join l on l.k < (case t.target when 'A-P' then 16 when 'Q-Z' then 10 "
                               "else 26 end) order by t.rowid, l.k"))
        && FillSummaries();
}

} // namespace keyflow::bench
