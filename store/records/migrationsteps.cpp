// Each version's statements, the shapes the tables had at each version, and the migrations' table.
#include "migrationsteps.h"

#include "daysummary.h"
#include "totals.h"

namespace keyflow {

namespace {

    // The checks every stored day and time text passes, as t_learn has them.
    const QString YmdCheck = QStringLiteral("check (ymd glob '[0-9][0-9][0-9][0-9]/[01][0-9]/[0-3][0-9]')");
    const QString HnsCheck = QStringLiteral("check (hns glob '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]')");
    const QString TargetCheck = QStringLiteral("check (target in ('A-P', 'Q-Z', 'A-Z'))");
    const QString LetterCheck = QStringLiteral("check (length(letter) = 1 and letter between 'A' and 'Z')");
    // A whole number of no more than a 32-bit count, so that no sum of them can overflow.
    QString Count(const char* column, bool nullable = false)
    {
        const QString name = QString::fromLatin1(column);
        const QString range = QStringLiteral("(typeof(%1) = 'integer' and %1 between 0 and 2147483647)").arg(name);
        return nullable ? QStringLiteral("check (%1 is null or %2)").arg(name, range)
                        : QStringLiteral("not null check %1").arg(range);
    }

    // Version 1: the letters of each run, as they were first kept: tied to the run by its day, time
    // and drill. The indexes of t_learn came with it for files shipped before them.
    QStringList LettersTable()
    {
        return {
            QStringLiteral("create index if not exists ix_t_learn_day on t_learn(ymd, hns)"),
            QStringLiteral("create index if not exists ix_t_learn_best on t_learn(target, sec, ymd)"),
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

    // Version 2: every run has an identity, its letters are tied to its row, the days are summed up as
    // runs are stored, and the romaji drills and the window's settings have their tables.
    QStringList IdentitiesAndSummaries()
    {
        QStringList sql;
        // The identity a finished run is given when its last key is typed; a run kept in the side file
        // is known as stored by it. learn is the run's row id in t_learn, wordrun its id in t_wordrun.
        sql << QStringLiteral("create table t_run(\n"
                              "    uid     text    primary key check (length(uid) between 1 and 64),\n"
                              "    learn   integer unique,\n"
                              "    wordrun integer unique,\n"
                              "    check ((learn is null) <> (wordrun is null))\n"
                              ") without rowid");
        // The letters, by the row id of their run and their place in it.
        sql << QStringLiteral("create table t_key_v2(\n"
                              "    run    integer not null,\n"
                              "    pos    integer not null check (typeof(pos) = 'integer' and pos between 0 and 25),\n"
                              "    letter text    not null %1,\n"
                              "    misses integer %2,\n"
                              "    ms     integer %3,\n"
                              "    primary key (run, pos)\n"
                              ") without rowid")
                   .arg(LetterCheck, Count("misses"), Count("ms", true));
        // The letters kept so far are matched to their runs: those of a day, time and drill belong to
        // that many of its runs as they fill, the last ones, since a run stored before the letters were
        // kept has none. Each drill has a fixed number of letters.
        sql << QStringLiteral("create temp table m_run as\n"
                              "select ymd, hns, target, rowid as run,\n"
                              "       row_number() over (partition by ymd, hns, target order by rowid) - 1 as k,\n"
                              "       count(*) over (partition by ymd, hns, target) as n\n"
                              "from t_learn");
        sql << QStringLiteral("create index temp.ix_m_run on m_run(ymd, hns, target, k)");
        sql << QStringLiteral("create temp table m_key as\n"
                              "select rowid as id, ymd, hns, target, letter, misses, ms,\n"
                              "       row_number() over (partition by ymd, hns, target order by rowid) - 1 as i,\n"
                              "       count(*) over (partition by ymd, hns, target) as total,\n"
                              "       case target when 'A-P' then 16 when 'Q-Z' then 10 else 26 end as per\n"
                              "from t_key");
        sql << QStringLiteral(
            "insert into t_key_v2(run, pos, letter, misses, ms)\n"
            "select run, pos, letter, misses, ms from (\n"
            "    select r.run, row_number() over (partition by r.run order by m.id) - 1 as pos, m.letter,\n"
            "           min(m.misses, 2147483647) as misses, min(m.ms, 2147483647) as ms\n"
            "    from m_key m join m_run r\n"
            "      on r.ymd = m.ymd and r.hns = m.hns and r.target = m.target\n"
            "     and r.k = min(r.n - 1, max(0, r.n - (m.total + m.per - 1) / m.per) + m.i / m.per))\n"
            "where pos <= 25");
        sql << QStringLiteral("drop table m_key") << QStringLiteral("drop table m_run");
        sql << QStringLiteral("drop table t_key") << QStringLiteral("alter table t_key_v2 rename to t_key");

        // The days summed up: the runs of each drill with its best time, and the letters.
        sql << QStringLiteral("create table t_day_run(\n"
                              "    ymd    text    not null %1,\n"
                              "    target text    not null %2,\n"
                              "    runs   integer %3,\n"
                              "    best   integer %4,\n"
                              "    primary key (ymd, target)\n"
                              ") without rowid")
                   .arg(YmdCheck, TargetCheck, Count("runs"), Count("best"));
        sql << QStringLiteral("create table t_day_key(\n"
                              "    ymd      text    not null %1,\n"
                              "    letter   text    not null %2,\n"
                              "    typed    integer not null,\n"
                              "    misses   integer not null,\n"
                              "    ms_total integer not null,\n"
                              "    timed    integer not null,\n"
                              "    primary key (ymd, letter)\n"
                              ") without rowid")
                   .arg(YmdCheck, LetterCheck);
        sql << DaySummaryBuildSql();

        // The romaji drills: one row per finished drill, one per kana unit typed in it.
        sql << QStringLiteral("create table t_wordrun(\n"
                              "    id     integer primary key,\n"
                              "    ymd    text    not null %1,\n"
                              "    hns    text    not null %2,\n"
                              "    list   text    not null,\n"
                              "    words  integer %3,\n"
                              "    kana   integer %4,\n"
                              "    keys   integer %5,\n"
                              "    misses integer %6,\n"
                              "    ms     integer %7\n"
                              ")")
                   .arg(YmdCheck, HnsCheck, Count("words"), Count("kana"), Count("keys"), Count("misses"), Count("ms"));
        sql << QStringLiteral("create index ix_t_wordrun_day on t_wordrun(ymd, hns)");
        sql << QStringLiteral("create table t_kana(\n"
                              "    run    integer not null,\n"
                              "    word   integer %1,\n"
                              "    pos    integer %2,\n"
                              "    kana   text    not null check (length(kana) between 1 and 4),\n"
                              "    typed  text    not null check (length(typed) <= 16),\n"
                              "    misses integer %3,\n"
                              "    ms     integer %4,\n"
                              "    primary key (run, word, pos)\n"
                              ") without rowid")
                   .arg(Count("word"), Count("pos"), Count("misses"), Count("ms", true));
        sql << QStringLiteral("create table t_day_kana(\n"
                              "    ymd    text    not null %1,\n"
                              "    kana   text    not null,\n"
                              "    typed  integer not null,\n"
                              "    misses integer not null,\n"
                              "    primary key (ymd, kana)\n"
                              ") without rowid")
                   .arg(YmdCheck);
        sql << QStringLiteral("create table t_setting(\n"
                              "    name  text primary key,\n"
                              "    value text not null\n"
                              ") without rowid");
        return sql;
    }

    // Version 3: what kind of drill a romaji drill was: ten entries of a list, a stretch of a text from
    // the sentence it started at, or a test of a fixed length in seconds.
    QStringList DrillKinds()
    {
        return {
            QStringLiteral("alter table t_wordrun add column kind text not null default 'words'\n"
                           "    check (kind in ('words', 'text', 'test'))"),
            QStringLiteral("alter table t_wordrun add column test_sec integer\n"
                           "    check ((kind = 'test') = (test_sec is not null)\n"
                           "           and (test_sec is null or (typeof(test_sec) = 'integer'\n"
                           "                                     and test_sec between 1 and 86400)))"),
            QStringLiteral("alter table t_wordrun add column text_start integer\n"
                           "    check ((kind = 'text') = (text_start is not null)\n"
                           "           and (text_start is null or (typeof(text_start) = 'integer'\n"
                           "                                       and text_start between 0 and 2147483647)))"),
        };
    }

    // Version 4: the input a Japanese drill was typed in, romaji or the kana keys; the day summaries of
    // the kana keep the two apart, since a kana typed in romaji and one typed on its key are different
    // skills.
    QStringList KanaInputColumn()
    {
        QStringList sql;
        sql << QStringLiteral("alter table t_wordrun add column input text not null default 'romaji'\n"
                              "    check (input in ('romaji', 'kana'))");
        sql << QStringLiteral("create table t_day_kana_v4(\n"
                              "    ymd    text    not null %1,\n"
                              "    input  text    not null check (input in ('romaji', 'kana')),\n"
                              "    kana   text    not null,\n"
                              "    typed  integer not null,\n"
                              "    misses integer not null,\n"
                              "    primary key (ymd, input, kana)\n"
                              ") without rowid")
                   .arg(YmdCheck);
        sql << QStringLiteral("insert into t_day_kana_v4(ymd, input, kana, typed, misses)\n"
                              "select ymd, 'romaji', kana, typed, misses from t_day_kana");
        sql << QStringLiteral("drop table t_day_kana")
            << QStringLiteral("alter table t_day_kana_v4 rename to t_day_kana");
        return sql;
    }

    // Version 5: the indexes the records window's page of the Japanese drills answers from: each day's
    // drills by input, the drills and tests of each input, and each test length's and list's tests
    // fastest first, so that its summary of the whole history reads a few index entries.
    QStringList JapaneseRecords()
    {
        return {
            QStringLiteral("create index if not exists ix_t_wordrun_day_input on t_wordrun(ymd, input)"),
            QStringLiteral("create index if not exists ix_t_wordrun_input on t_wordrun(input, kind)"),
            QStringLiteral("create index if not exists ix_t_wordrun_best\n"
                           "    on t_wordrun(input, test_sec, list, kana * 1.0 / ms desc, ymd, hns, id)\n"
                           "    where kind = 'test' and ms > 0"),
        };
    }

    // Version 6: the totals of the whole history, so that the records' counts of each drill and the
    // miss rates of every letter and kana read a row each instead of the whole history; the kana's keep
    // the two inputs apart, as their day summaries do.
    QStringList Totals()
    {
        QStringList sql;
        sql << QStringLiteral("create table t_total_run(\n"
                              "    target text    primary key %1,\n"
                              "    runs   integer %2\n"
                              ") without rowid")
                   .arg(TargetCheck, Count("runs"));
        sql << QStringLiteral("create table t_total_key(\n"
                              "    letter text    primary key %1,\n"
                              "    typed  integer not null,\n"
                              "    misses integer not null\n"
                              ") without rowid")
                   .arg(LetterCheck);
        sql << QStringLiteral("create table t_total_kana(\n"
                              "    input  text    not null check (input in ('romaji', 'kana')),\n"
                              "    kana   text    not null,\n"
                              "    typed  integer not null,\n"
                              "    misses integer not null,\n"
                              "    primary key (input, kana)\n"
                              ") without rowid");
        sql << TotalsBuildSql();
        return sql;
    }

    QStringList Names(std::initializer_list<const char*> list)
    {
        QStringList out;
        for (const char* name : list)
            out << QString::fromLatin1(name);
        return out;
    }

    // The shapes the tables had at each version, where a later migration reads or changes them.
    const QStringList LearnColumns = Names({ "ymd", "hns", "target", "sec" });
    const QStringList LettersByDayColumns = Names({ "ymd", "hns", "target", "letter", "misses", "ms" });
    const QStringList LettersByRunColumns = Names({ "run", "pos", "letter", "misses", "ms" });
    const QStringList WordRunColumns2 = Names({ "id", "ymd", "hns", "list", "words", "kana", "keys", "misses", "ms" });
    const QStringList WordRunColumns3 = WordRunColumns2 + Names({ "kind", "test_sec", "text_start" });
    const QStringList WordRunColumns4 = WordRunColumns3 + Names({ "input" });
    const QStringList DayKanaColumns2 = Names({ "ymd", "kana", "typed", "misses" });
    const QStringList DayKanaColumns4 = Names({ "ymd", "input", "kana", "typed", "misses" });
    const QStringList DayKeyColumns = Names({ "ymd", "letter", "typed", "misses", "ms_total", "timed" });
    const QStringList TotalRunColumns = Names({ "target", "runs" });
    const QStringList TotalKeyColumns = Names({ "letter", "typed", "misses" });
    const QStringList TotalKanaColumns = Names({ "input", "kana", "typed", "misses" });

    Requirement Table(const char* name, const QStringList& columns)
    {
        return { Need::Table, QString::fromLatin1(name), columns };
    }

    Requirement Free(const char* name)
    {
        return { Need::Nothing, QString::fromLatin1(name), {} };
    }

    Requirement IndexOrNothing(const char* name)
    {
        return { Need::IndexOrNothing, QString::fromLatin1(name), {} };
    }

}

const std::vector<Step>& MigrationSteps()
{
    static const std::vector<Step> steps {
        { { 1, "the letters table", &LettersTable },
            { Table("t_learn", LearnColumns), { Need::TableOrNothing, QStringLiteral("t_key"), LettersByDayColumns },
                IndexOrNothing("ix_t_learn_day"), IndexOrNothing("ix_t_learn_best"), IndexOrNothing("ix_t_key_day") },
            { { QStringLiteral("t_key"), LettersByDayColumns } } },
        { { 2, "run identities, day summaries and the romaji drills", &IdentitiesAndSummaries },
            { Table("t_learn", LearnColumns), Table("t_key", LettersByDayColumns), Free("t_run"), Free("t_key_v2"),
                Free("t_day_run"), Free("t_day_key"), Free("t_wordrun"), Free("ix_t_wordrun_day"), Free("t_kana"),
                Free("t_day_kana"), Free("t_setting") },
            { { QStringLiteral("t_key"), LettersByRunColumns }, { QStringLiteral("t_run"), {} },
                { QStringLiteral("t_day_run"), {} }, { QStringLiteral("t_day_key"), DayKeyColumns },
                { QStringLiteral("t_wordrun"), WordRunColumns2 }, { QStringLiteral("t_kana"), {} },
                { QStringLiteral("t_day_kana"), DayKanaColumns2 }, { QStringLiteral("t_setting"), {} } } },
        { { 3, "the kinds of romaji drill", &DrillKinds }, { Table("t_wordrun", WordRunColumns2) },
            { { QStringLiteral("t_wordrun"), WordRunColumns3 } } },
        { { 4, "the input a Japanese drill was typed in", &KanaInputColumn },
            { Table("t_wordrun", WordRunColumns3), Table("t_day_kana", DayKanaColumns2), Free("t_day_kana_v4") },
            { { QStringLiteral("t_wordrun"), WordRunColumns4 }, { QStringLiteral("t_day_kana"), DayKanaColumns4 } } },
        { { 5, "the indexes of the records of the Japanese drills", &JapaneseRecords },
            { Table("t_wordrun", WordRunColumns4), IndexOrNothing("ix_t_wordrun_day_input"),
                IndexOrNothing("ix_t_wordrun_input"), IndexOrNothing("ix_t_wordrun_best") },
            {} },
        { { 6, "the totals of the whole history", &Totals },
            { Table("t_learn", LearnColumns), Table("t_day_key", DayKeyColumns), Table("t_day_kana", DayKanaColumns4),
                Free("t_total_run"), Free("t_total_key"), Free("t_total_kana") },
            { { QStringLiteral("t_total_run"), TotalRunColumns }, { QStringLiteral("t_total_key"), TotalKeyColumns },
                { QStringLiteral("t_total_kana"), TotalKanaColumns } } },
    };
    return steps;
}

const std::vector<TableShape>& CurrentTables()
{
    static const std::vector<TableShape> tables {
        { QStringLiteral("t_learn"), LearnColumns },
        { QStringLiteral("t_run"), Names({ "uid", "learn", "wordrun" }) },
        { QStringLiteral("t_key"), LettersByRunColumns },
        { QStringLiteral("t_day_run"), Names({ "ymd", "target", "runs", "best" }) },
        { QStringLiteral("t_day_key"), DayKeyColumns },
        { QStringLiteral("t_wordrun"), WordRunColumns4 },
        { QStringLiteral("t_kana"), Names({ "run", "word", "pos", "kana", "typed", "misses", "ms" }) },
        { QStringLiteral("t_day_kana"), DayKanaColumns4 },
        { QStringLiteral("t_setting"), Names({ "name", "value" }) },
        { QStringLiteral("t_total_run"), TotalRunColumns },
        { QStringLiteral("t_total_key"), TotalKeyColumns },
        { QStringLiteral("t_total_kana"), TotalKanaColumns },
    };
    return tables;
}

} // namespace keyflow
