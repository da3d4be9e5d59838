create table t_learn(ymd text, hns text, target text, sec integer);
