// A small tool for the real-window tests and the screenshots: it reads and fills a practice
// database directly, without the program.
//   kf_dbtool count <db>              prints the number of stored runs
//   kf_dbtool last <db>               prints the last stored run as "ymd hns target sec"
//   kf_dbtool sample <db> <yyyy/mm/dd> <days>   stores a few runs on each of the days before the date,
//                                              with their letters where the database keeps them
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

int fail(sqlite3* db, const char* what)
{
    std::fprintf(stderr, "kf_dbtool: %s: %s\n", what, db ? sqlite3_errmsg(db) : "no database");
    return 1;
}

int printRows(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return fail(db, "prepare");
    while (sqlite3_step(stmt) == SQLITE_ROW)
        std::printf("%s\n", reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return 0;
}

int sample(sqlite3* db, const char* day, int days)
{
    std::tm tm {};
    if (std::sscanf(day, "%d/%d/%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday) != 3)
        return fail(nullptr, "the date must be yyyy/mm/dd");
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_hour = 12;
    const bool keys = sqlite3_exec(db, "select 1 from t_key limit 0", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    unsigned seed = 7;
    for (int d = 0; d < days; ++d) {
        std::tm t = tm;
        t.tm_mday -= d;
        std::mktime(&t);
        const int runs = d % 3 == 2 ? 0 : 1 + d % 3;
        for (int r = 0; r < runs; ++r) {
            seed = seed * 1103515245u + 12345u;
            static const char* const targets[] = { "A-P", "Q-Z", "A-Z" };
            const char* target = targets[(seed >> 8) % 3];
            const int sec = 6 + static_cast<int>((seed >> 12) % 20) + (target[2] == 'Z' && target[0] == 'A' ? 6 : 0);
            char when[64];
            std::snprintf(when, sizeof when, "'%04d/%02d/%02d','%02d:%02d:%02d','%s'", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, 8 + r * 4, static_cast<int>((seed >> 4) % 60), static_cast<int>((seed >> 10) % 60), target);
            char sql[160];
            std::snprintf(sql, sizeof sql, "insert into t_learn values(%s,%d)", when, sec);
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
                return fail(db, "insert");
            if (!keys)
                continue;
            // The letters of the run: a few letters far from the home row are missed more often,
            // and every letter takes about its share of the run's time.
            const int letterCount = target[2] - target[0] + 1;
            for (int k = 0; k < letterCount; ++k) {
                seed = seed * 1103515245u + 12345u;
                const char letter = static_cast<char>(target[0] + k);
                const bool hard = letter == 'Q' || letter == 'Z' || letter == 'P' || letter == 'X' || letter == 'B';
                const int misses = static_cast<int>((seed >> 16) % (hard ? 3 : 9)) == 0 ? 1 : 0;
                const int ms = sec * 1000 / letterCount + static_cast<int>((seed >> 8) % 160) - 80 + (hard ? 120 : 0);
                std::snprintf(sql, sizeof sql,
                    k == 0 ? "insert into t_key values(%s,'%c',%d,null)" : "insert into t_key values(%s,'%c',%d,%d)",
                    when, letter, misses, ms);
                if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
                    return fail(db, "insert of a letter");
            }
        }
    }
    return sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : fail(db, "commit");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kf_dbtool count|last|sample <db> ...\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return fail(db, "open");
    int status = 2;
    if (std::strcmp(argv[1], "count") == 0)
        status = printRows(db, "select count(*) from t_learn");
    else if (std::strcmp(argv[1], "last") == 0)
        status = printRows(
            db, "select ymd || ' ' || hns || ' ' || target || ' ' || sec from t_learn order by rowid desc limit 1");
    else if (std::strcmp(argv[1], "sample") == 0 && argc == 5)
        status = sample(db, argv[3], std::atoi(argv[4]));
    sqlite3_close(db);
    return status;
}
