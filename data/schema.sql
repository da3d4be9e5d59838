-- The practice database shipped with the program. The program only appends rows and reads them;
-- it never creates or alters this table.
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

-- One row per letter of each typed drill, written in the same transaction as the run's row of
-- t_learn: the misses while the letter was expected, and the milliseconds since the previous correct
-- letter (none for the first letter of a drill).
create table t_key(
    ymd    text    not null check (ymd glob '[0-9][0-9][0-9][0-9]/[01][0-9]/[0-3][0-9]'),
    hns    text    not null check (hns glob '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]'),
    target text    not null check (target in ('A-P', 'Q-Z', 'A-Z')),
    letter text    not null check (length(letter) = 1 and letter between 'A' and 'Z'),
    misses integer not null check (typeof(misses) = 'integer' and misses >= 0),
    ms     integer          check (ms is null or (typeof(ms) = 'integer' and ms >= 0))
);

-- The letters of a period of days. It holds every column the graph reads, so a period is read from
-- the index alone, in date order.
create index ix_t_key_day on t_key(ymd, letter, misses, ms);
