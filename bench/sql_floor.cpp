// The floor of a page build: SQLCipher alone reading the rows a page reads, each column's text
// touched once, timed to the microsecond (the command line's timer counts milliseconds).
//
//   sql_floor BANK KEY N SQL   prints "cold <us>": the first run in this process, and
//                              "warm <us>": the mean of N more
// Opening the bank and deriving its key are left out, as the program's measures leave them out.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

volatile size_t sink;  // keeps the reads from being optimised away

long long run(sqlite3* db, const char* sql) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sql_floor: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            if (sqlite3_column_text(stmt, c))
                bytes += size_t(sqlite3_column_bytes(stmt, c));
    sqlite3_finalize(stmt);
    sink = bytes;
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: sql_floor BANK KEY N SQL\n", stderr);
        return 2;
    }
    sqlite3* db = nullptr;
    const std::string key = std::string("PRAGMA key = '") + argv[2] + "'";
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, key.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fputs("sql_floor: cannot open the bank\n", stderr);
        return 1;
    }
    run(db, "select count(*) from sqlite_master");
    const int n = std::max(1, std::atoi(argv[3]));
    std::printf("cold %lld\n", run(db, argv[4]));
    long long warm = 0;
    for (int i = 0; i < n; ++i)
        warm += run(db, argv[4]);
    std::printf("warm %lld\n", warm / n);
    sqlite3_close(db);
    return 0;
}
