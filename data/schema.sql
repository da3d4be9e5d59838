-- The practice database as Keyflow first shipped it: the table of runs. The install creates it with
-- kf_makedb, which then brings it to the current version with the program's own migrations, so the
-- shipped file and an upgraded older one have the same tables.
--
-- The insert names no columns, so the column order ymd, hns, target, sec is part of the format.
-- The checks keep every row in the forms the records window reads back: zero-padded date and time
-- texts (so that text order is time order), one of the three drills, and whole seconds.

create table t_learn(
    ymd    text    not null check (ymd glob '[0-9][0-9][0-9][0-9]/[01][0-9]/[0-3][0-9]'),
    hns    text    not null check (hns glob '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    target text    not null check (target in ('A-P', 'Q-Z', 'A-Z')),
    sec    integer not null check (typeof(sec) = 'integer' and sec >= 0)
);

-- The runs of one day, in time order.
create index ix_t_learn_day on t_learn(ymd, hns);

-- The counts per drill, the best time of a drill and the first day it was reached.
create index ix_t_learn_best on t_learn(target, sec, ymd);
