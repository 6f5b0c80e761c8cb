// Another program on a database file, for the tests of what Tendrel must not
// take from a program that has the file open: it opens the file given on its
// command line and runs each line of its input as SQL, answering each with a
// line of its own, "ok" or "error" and SQLite's message. It waits out a lock
// for up to a minute. At the end of its input it closes the file as any
// program does; killed, it leaves the file as a crash leaves it.
#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sqlite-peer DATABASE\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::printf("error %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    sqlite3_busy_timeout(db, 60000);
    std::string line;
    while (std::getline(std::cin, line)) {
        char* message = nullptr;
        if (sqlite3_exec(db, line.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
            std::printf("ok\n");
        else
            std::printf("error %s\n", message ? message : "");
        sqlite3_free(message);
        std::fflush(stdout);
    }
    return sqlite3_close(db) == SQLITE_OK ? 0 : 1;
}
