#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The -wal and -shm that an opening makes beside the file. When the opening
// fails, remove() takes away those it made, once the opening's connections
// to the file are closed: nothing of a failed start stands in the way of the
// next. A file that was there before stays, and so does a -wal that holds
// work. They are removed under SQLite's exclusive lock on the file, as its
// last connection removes them, or not at all: while any other connection
// (another program's or this one's) has the file open, both stay.
class NewJournalFiles {
public:
    explicit NewJournalFiles(const QString& path);
    // whileLocked runs with the lock held, before anything is removed: a test
    // lets another program try the file there.
    void remove(const std::function<void()>& whileLocked = {}) const;

private:
    QString m_path;
    QStringList m_missing;  // suffixes
};
