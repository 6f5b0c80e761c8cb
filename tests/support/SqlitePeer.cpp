// Another program on a database file, for the tests of what Tendrel must not
// take from a program that has the file open: it opens the file given on its
// command line and runs each line of its input as SQL, answering each with a
// line of its own, "ok" or "error" and SQLite's message. It waits out a lock
// for up to a minute, and says "waiting" on a line first when it meets one.
// At the end of its input it closes the file as any program does; killed, it
// leaves the file as a crash leaves it.
#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {
constexpr int kStepMs = 10;
constexpr int kLongestWaitMs = 60000;

int waitOutTheLock(void*, int tries)
{
    if (tries == 0) {
        std::printf("waiting\n");
        std::fflush(stdout);
    }
    if (tries * kStepMs >= kLongestWaitMs)
        return 0;
    sqlite3_sleep(kStepMs);
    return 1;
}
}  // namespace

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
    sqlite3_busy_handler(db, waitOutTheLock, nullptr);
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
