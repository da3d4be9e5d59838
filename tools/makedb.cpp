// Creates the shipped practice database: kf_makedb <schema.sql> <database file>.
// The whole schema file runs as one script on a new file; any failure leaves no file behind.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace {

int Fail(const std::string& what, const char* database)
{
    std::fprintf(stderr, "kf_makedb: %s\n", what.c_str());
    if (database) {
        std::error_code ignored;
        std::filesystem::remove(database, ignored);
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kf_makedb <schema.sql> <database file>\n");
        return 2;
    }
    const char* schemaPath = argv[1];
    const char* databasePath = argv[2];

    std::ifstream in(schemaPath, std::ios::binary);
    if (!in)
        return Fail(std::string("cannot read the schema ") + schemaPath, nullptr);
    const std::string schema((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Fail(std::string("cannot read the schema ") + schemaPath, nullptr);

    // Never write into an existing database: it may hold a learner's records.
    std::error_code ec;
    if (std::filesystem::exists(databasePath, ec) || ec)
        return Fail(std::string(databasePath) + " already exists", nullptr);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(databasePath, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return Fail(std::string("cannot create ") + databasePath + ": " + message, databasePath);
    }

    char* error = nullptr;
    rc = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        sqlite3_close(db);
        return Fail(std::string(schemaPath) + ": " + message, databasePath);
    }

    rc = sqlite3_close(db);
    if (rc != SQLITE_OK)
        return Fail(std::string("cannot close ") + databasePath + ": " + sqlite3_errstr(rc), databasePath);
    return 0;
}
