// The floor of the cash balance bench as a whole process: opens the bench's
// direct SQLite database (argv[1]) read-only, reads every bank-book row in the
// order of key 1 (cash account and date) through its covering index, and
// prints the number of rows and of data bytes it read.
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATABASE\n", argv[0]);
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT data FROM recon ORDER BY k1, pos", -1, &read, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], sqlite3_errmsg(db));
        return 1;
    }
    long long rows = 0, bytes = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        ++rows;
        bytes += sqlite3_column_bytes(read, 0);
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    if (rc != SQLITE_DONE) return 1;
    std::printf("%lld %lld\n", rows, bytes);
    return 0;
}
